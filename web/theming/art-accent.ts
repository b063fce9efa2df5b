// The accent a cover gives a page, made readable for the theme: the cover's colour for the
// theme's appearance, mixed half-way with the primary colour when the theme asks for a subtle
// accent, then moved towards the text colour just far enough for a contrast of 4.5 against the
// background and the cards. Anything that cannot be made readable keeps the primary colours.
import { keepPreviousData, queryOptions, useQuery } from "@tanstack/react-query";

import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { CoverAccentDto, Theme } from "../ipc/generated/wire-types";
import { queryKeys } from "../ipc/query-keys";
import { contrastRatio, mixRgb, parseHexColor, toHex6, type Rgba } from "./color";
import { useEffectiveTheme } from "./theme-queries";

export interface AccentStyle {
  "--art-accent": string;
  "--art-accent-foreground": string;
  "--art-accent-wash": string;
}

export const defaultAccentStyle: Readonly<AccentStyle> = Object.freeze({
  "--art-accent": "var(--primary)",
  "--art-accent-foreground": "var(--primary-foreground)",
  "--art-accent-wash": "transparent",
});

const readable = 4.5;
const bisectionSteps = 12;
const sixDigits = /^#[0-9a-f]{6}$/i;

/** The smaller contrast of the colour (as #rrggbb) against the background and the cards. */
function worstContrast(color: Rgba, theme: Theme): number {
  const hex = toHex6(color);
  const onBackground = contrastRatio(hex, theme.colors.background) ?? 0;
  const onCard = contrastRatio(hex, theme.colors.card) ?? 0;
  return Math.min(onBackground, onCard);
}

function accentStyle(accent: string): AccentStyle {
  const white = contrastRatio("#ffffff", accent) ?? 0;
  const black = contrastRatio("#000000", accent) ?? 0;
  return { "--art-accent": accent, "--art-accent-foreground": white >= black ? "#ffffff" : "#000000", "--art-accent-wash": accent };
}

/** The accent style of a cover's accent answer for a theme. */
export function artworkAccent(theme: Theme | null | undefined, answer: CoverAccentDto | null | undefined): AccentStyle {
  if (!theme || !answer || theme.artwork_accent === "off") return defaultAccentStyle;
  const source = theme.appearance === "light" ? answer.light : answer.dark;
  const foreground = parseHexColor(theme.colors.foreground);
  if (typeof source !== "string" || !sixDigits.test(source) || !foreground) return defaultAccentStyle;
  let base = parseHexColor(source)!;
  const primary = parseHexColor(theme.colors.primary);
  if (theme.artwork_accent === "subtle" && primary) base = mixRgb(base, primary, 0.5);

  if (worstContrast(base, theme) >= readable) return accentStyle(toHex6(base));
  if (worstContrast(foreground, theme) < readable) return defaultAccentStyle;
  let low = 0;
  let high = 1;
  for (let step = 0; step < bisectionSteps; step++) {
    const t = (low + high) / 2;
    if (worstContrast(mixRgb(base, foreground, t), theme) >= readable) high = t;
    else low = t;
  }
  return accentStyle(toHex6(mixRgb(base, foreground, high)));
}

export const coverAccentOptions = (hash: string) =>
  queryOptions({
    queryKey: queryKeys.themes.coverAccent(hash),
    queryFn: () => callCommand(core.coverAccent(hash)),
  });

/**
 * The accent style of a cover for the effective theme. With `keepPrevious` the accent of the last
 * cover stays while the next one loads (the Now Playing view); a failed query keeps the default.
 * @public
 */
export function useArtAccent(coverHash: string | null | undefined, keepPrevious = false): AccentStyle {
  const theme = useEffectiveTheme();
  const wanted = Boolean(theme && theme.artwork_accent !== "off" && coverHash);
  const accent = useQuery({
    ...coverAccentOptions(coverHash ?? ""),
    enabled: wanted,
    placeholderData: keepPrevious ? keepPreviousData : undefined,
  });
  if (!theme || !coverHash) return defaultAccentStyle;
  return artworkAccent(theme, wanted && !accent.isError ? accent.data : null);
}
