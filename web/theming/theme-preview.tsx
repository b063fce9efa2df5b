// A small window drawn in a theme that is not the page's: the theme's custom properties sit on
// this element only (written through the same checks as the page's theme, so nothing from a file
// becomes a rule), with its density, and it is inert and hidden from assistive technology.
import { Heart, Play } from "lucide-react";
import { memo, useLayoutEffect, useRef } from "react";

import { useTranslator } from "../i18n/translate";
import type { Theme } from "../ipc/generated/wire-types";
import { isHexColor } from "./color";
import { themeToCssProperties, type CssProperty } from "./theme-css";

const densities = new Set(["compact", "comfortable", "spacious"]);

/** The properties of the preview element: the theme's, and the cover accent as its primary. */
export function previewProperties(theme: Theme): CssProperty[] {
  const list = themeToCssProperties(theme);
  const colors = (theme.colors ?? {}) as Record<string, unknown>;
  const primary = colors.primary;
  const primaryForeground = colors["primary-foreground"];
  if (isHexColor(primary)) list.push(["--art-accent", primary]);
  if (isHexColor(primaryForeground)) list.push(["--art-accent-foreground", primaryForeground]);
  return list;
}

export function ThemePreview({ theme, className }: { theme: Theme; className?: string }) {
  const root = useRef<HTMLDivElement>(null);
  // What this element's style holds, by property: only the properties whose value changed are
  // written again (a colour typed changes one of them).
  const written = useRef(new Map<string, string>());

  useLayoutEffect(() => {
    const style = root.current?.style;
    if (!style) return;
    const list = previewProperties(theme);
    const next = new Map(list);
    // A property the previous theme set and this one does not (a colour that stopped parsing)
    // goes, so the preview never shows a stale value.
    for (const name of written.current.keys()) if (!next.has(name)) style.removeProperty(name);
    for (const [name, value] of next) if (written.current.get(name) !== value) style.setProperty(name, value);
    written.current = next;
  }, [theme]);

  const density = densities.has(theme.density) ? theme.density : "comfortable";
  return (
    <div
      ref={root}
      data-zuno="theme-preview"
      data-density={density}
      inert
      aria-hidden="true"
      className={`flex overflow-hidden rounded-(--radius) font-(family-name:--font-family-sans) border border-border bg-background text-foreground shadow-md ${className ?? ""}`}
    >
      <PreviewWindow />
    </div>
  );
}

// The window's parts and texts, the same for every theme: drawn once, not on each change of it.
const PreviewWindow = memo(function PreviewWindow() {
  const t = useTranslator("components.theme_builder.preview");
  return (
    <>
      <div data-zuno-part="sidebar" className="flex w-32 shrink-0 flex-col gap-1 border-r border-sidebar-border bg-sidebar p-3 text-sidebar-foreground">
        <span className="mb-2 font-display font-semibold">{t("brand")}</span>
        <span className="rounded-(--radius) bg-sidebar-accent px-2 py-1 text-sm">{t("nav_home")}</span>
        <span className="px-2 py-1 text-sm">{t("nav_albums")}</span>
        <span className="px-2 py-1 text-sm">{t("nav_playlists")}</span>
      </div>
      <div className="flex min-w-0 flex-1 flex-col">
        <div className="flex flex-1 flex-col gap-3 p-4">
          <div>
            <p className="font-display text-lg font-semibold">{t("heading")}</p>
            <p className="text-sm text-muted-foreground">{t("muted")}</p>
          </div>
          <p className="text-(length:--font-size-base)">
            {t("sample")}
          </p>
          <div className="flex flex-col gap-3 rounded-(--radius) border border-border bg-card p-3 text-card-foreground shadow-sm">
            <div className="flex items-center justify-between">
              <span className="font-medium">{t("card_title")}</span>
              <Heart size={16} className="fill-destructive text-destructive" />
            </div>
            <div className="flex flex-wrap gap-2 text-sm">
              <span className="rounded-(--radius) bg-primary px-3 py-1 text-primary-foreground">{t("button_primary")}</span>
              <span className="rounded-(--radius) bg-secondary px-3 py-1 text-secondary-foreground">{t("button_secondary")}</span>
              <span className="rounded-(--radius) border border-border px-3 py-1">{t("button_outline")}</span>
              <span className="rounded-(--radius) bg-destructive px-3 py-1 text-destructive-foreground">{t("button_destructive")}</span>
            </div>
            <div className="flex items-center gap-3">
              <span className="flex-1 rounded-(--radius) border border-input bg-background px-2 py-1 text-sm text-muted-foreground">{t("input_value")}</span>
              <span title={t("switch")} className="flex h-5 w-9 items-center justify-end rounded-full bg-primary p-0.5">
                <span className="size-4 rounded-full bg-primary-foreground" />
              </span>
            </div>
            <div className="flex flex-wrap gap-2 text-xs">
              <span className="rounded-full bg-success px-2 py-0.5 text-background">{t("badge_success")}</span>
              <span className="rounded-full bg-warning px-2 py-0.5 text-background">{t("badge_warning")}</span>
              <span className="rounded-full bg-info px-2 py-0.5 text-background">{t("badge_info")}</span>
              <span className="rounded-full bg-muted px-2 py-0.5 text-muted-foreground">{t("badge_muted")}</span>
            </div>
          </div>
          <div className="flex flex-col text-sm">
            <span className="flex h-(--row-height) items-center rounded-(--radius) bg-accent px-2 text-accent-foreground">{t("hover_row")}</span>
            <span className="flex h-(--row-height) items-center px-2">{t("plain_row")}</span>
          </div>
        </div>
        <div data-zuno-part="player" className="flex items-center gap-3 border-t border-border bg-player px-4 py-2 text-player-foreground">
          <span className="flex size-8 items-center justify-center rounded-full bg-primary text-primary-foreground">
            <Play size={14} />
          </span>
          <div className="flex min-w-0 flex-1 flex-col gap-1">
            <span className="truncate text-sm">{t("now_playing")}</span>
            <span title={t("progress")} className="h-1 w-full overflow-hidden rounded-full bg-muted">
              <span className="block h-full w-[35%] bg-primary" />
            </span>
          </div>
        </div>
      </div>
    </>
  );
});
