// Themes and the user's stylesheets for the fake core: the catalogue of the eight built-in themes
// (the core's own, pinned by the contract), safe mode, one stylesheet file for every theme and one
// per theme with any status the core reports, and the cover accents. Saving a stylesheet and
// entering or leaving safe mode announce `appearance:changed`, as the core does.
import type { CoverAccentDto, ThemeCatalog, UserCssFile, UserCssSnapshot } from "../../ipc/generated/wire-types";
import builtinCatalog from "./builtin-themes.json" with { type: "json" };
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";

export interface FakeThemes {
  catalog: ThemeCatalog;
  safeMode: boolean;
  /** `custom.css`; absent is a missing file. */
  global: UserCssFile | null;
  /** Each theme's own stylesheet by theme id; absent is a missing file. */
  perTheme: Record<string, UserCssFile>;
  /** What `cover_accent` answers by cover hash (null: a grey cover). */
  accents: Record<string, CoverAccentDto | null>;
}

export const fakeBuiltinCatalog = builtinCatalog as ThemeCatalog;

export function emptyThemes(): FakeThemes {
  return { catalog: structuredClone(fakeBuiltinCatalog), safeMode: false, global: null, perTheme: {}, accents: {} };
}

const byteLimit = 524_288;
const missing: UserCssFile = { status: "missing", text: "" };

function activeThemeId(s: FakeState): string {
  return s.settings?.appearance.activeThemeId ?? "rirev";
}

function fileOf(s: FakeState, scope: unknown): UserCssFile {
  if (scope === "global") return s.themes.global ?? missing;
  if (scope === "theme") return s.themes.perTheme[activeThemeId(s)] ?? missing;
  throw commandError("IPC_INVALID_ARGUMENT", "scope");
}

/** The texts the core would apply now. */
export function fakeUserCssSnapshot(s: FakeState): UserCssSnapshot {
  const enabled = s.settings?.appearance.userCssEnabled ?? true;
  const applied = (file: UserCssFile) => (enabled && !s.themes.safeMode && file.status === "ok" ? file.text : null);
  return { enabled, safeMode: s.themes.safeMode, global: applied(fileOf(s, "global")), theme: applied(fileOf(s, "theme")) };
}

const announce = (s: FakeState) => s.outbox.push({ event: "appearance:changed", payload: null });

export const themeHandlers: CommandHandlers = {
  load_themes: (s) => structuredClone(s.themes.catalog),
  user_css_get: (s) => fakeUserCssSnapshot(s),
  user_css_read: (s, { scope }) => ({ ...fileOf(s, scope) }),
  user_css_save: (s, { scope, text }) => {
    fileOf(s, scope);
    if (new TextEncoder().encode(text).length > byteLimit) throw commandError("USER_CSS_TOO_LARGE", "over 512 KiB");
    if (text.includes("\u0000")) throw commandError("USER_CSS_INVALID", "a NUL character");
    const file: UserCssFile | null = text === "" ? null : { status: "ok", text };
    if (scope === "global") s.themes.global = file;
    else if (file) s.themes.perTheme[activeThemeId(s)] = file;
    else delete s.themes.perTheme[activeThemeId(s)];
    announce(s);
    return null;
  },
  user_css_open_folder: () => null,
  safe_mode_enter: (s) => {
    s.themes.safeMode = true;
    announce(s);
    return null;
  },
  safe_mode_exit: (s) => {
    s.themes.safeMode = false;
    announce(s);
    return null;
  },
  cover_accent: (s, { coverHash }) => s.themes.accents[coverHash] ?? null,
};
