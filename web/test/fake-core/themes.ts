// Themes and the user's stylesheets for the fake core: the catalogue of the eight built-in themes
// (the core's own, pinned by the contract), safe mode, one stylesheet file for every theme and one
// per theme with any status the core reports, and the cover accents. Saving a stylesheet and
// entering or leaving safe mode announce `appearance:changed`, as the core does. Themes are saved
// whole, fields the page does not know included; the export dialog and the two import steps are
// answered from scripts.
import type { ContrastIssue, CoverAccentDto, Theme, ThemeCatalog, ThemeImportPreview, UserCssFile, UserCssSnapshot } from "../../ipc/generated/wire-types";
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
  /** The answers of the next export dialogs (true: a file was written); none left answers true. */
  exportDialog: boolean[];
  /** Ids exported so far, in order. */
  exported: string[];
  /** The answers of the next import open dialogs: a file, or null to cancel. */
  importDialog: (ScriptedThemeImport | null)[];
  nextToken: number;
  /** The import waiting for its confirmation. */
  pending: { token: number; theme: Theme; saveAs: string } | null;
  /** The token that was waiting at each `theme_import_discard` (null: none). */
  discards: (number | null)[];
}

/** A theme file as the import open dialog answers it: its name and its theme (any fields), and
 * the contrast issues the core would find. */
export interface ScriptedThemeImport {
  sourceFile: string;
  theme: Record<string, unknown>;
  issues?: ContrastIssue[];
}

/** The most themes of the user's own the fake keeps. */
export const fakeUserThemeLimit = 50;

export const fakeBuiltinCatalog = builtinCatalog as ThemeCatalog;

export function emptyThemes(): FakeThemes {
  return {
    catalog: structuredClone(fakeBuiltinCatalog),
    safeMode: false,
    global: null,
    perTheme: {},
    accents: {},
    exportDialog: [],
    exported: [],
    importDialog: [],
    nextToken: 1,
    pending: null,
    discards: [],
  };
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

const themeId = /^[a-z0-9][a-z0-9-]{0,63}$/;

function checkId(id: unknown): string {
  if (typeof id !== "string" || !themeId.test(id)) throw commandError("IPC_INVALID_ARGUMENT", "theme id");
  return id;
}

function findTheme(s: FakeState, id: string): Theme {
  const theme = s.themes.catalog.themes.find((each) => each.id === id);
  if (!theme) throw commandError("THEME_NOT_FOUND", `no theme ${id}`);
  return theme;
}

const userThemeCount = (s: FakeState) => s.themes.catalog.themes.filter((theme) => !s.themes.catalog.bundled.includes(theme.id)).length;

/** Writes a theme (a copy, every field kept), replacing a user theme of the same id. */
function storeTheme(s: FakeState, theme: Theme): string {
  const catalog = s.themes.catalog;
  if (catalog.bundled.includes(theme.id)) throw commandError("THEME_BUNDLED_PROTECTED", "a built-in theme cannot be replaced");
  const index = catalog.themes.findIndex((each) => each.id === theme.id);
  if (index < 0 && userThemeCount(s) >= fakeUserThemeLimit) throw commandError("THEME_LIMIT_REACHED", "too many themes");
  const copy = structuredClone(theme);
  if (index < 0) catalog.themes.push(copy);
  else catalog.themes[index] = copy;
  return theme.id;
}

function checkTheme(item: unknown): Theme {
  if (typeof item !== "object" || item === null) throw commandError("THEME_SAVE_FAILED", "expected a theme");
  const theme = item as Theme;
  checkId(theme.id);
  if (typeof theme.name !== "string" || theme.name.trim() === "" || [...theme.name].length > 64) throw commandError("THEME_SAVE_FAILED", "name");
  return theme;
}

/** The file's own id, or the first free one after it. */
function freeId(s: FakeState, id: string): string {
  const taken = new Set(s.themes.catalog.themes.map((theme) => theme.id));
  if (!taken.has(id)) return id;
  for (let n = 2; ; n++) if (!taken.has(`${id}-${n}`)) return `${id}-${n}`;
}

export const themeHandlers: CommandHandlers = {
  load_themes: (s) => structuredClone(s.themes.catalog),
  save_theme: (s, { item }) => storeTheme(s, checkTheme(item)),
  theme_delete: (s, { id }) => {
    const themeId = checkId(id);
    if (s.themes.catalog.bundled.includes(themeId)) throw commandError("THEME_BUNDLED_PROTECTED", "a built-in theme cannot be deleted");
    findTheme(s, themeId);
    s.themes.catalog.themes = s.themes.catalog.themes.filter((theme) => theme.id !== themeId);
    return null;
  },
  theme_export: (s, { id }) => {
    findTheme(s, checkId(id));
    const written = s.themes.exportDialog.shift() ?? true;
    if (written) s.themes.exported.push(id);
    return written;
  },
  theme_import_open: (s): ThemeImportPreview | null => {
    const answer = s.themes.importDialog.shift() ?? null;
    if (answer === null) return null;
    const theme = structuredClone(answer.theme) as unknown as Theme;
    const saveAs = freeId(s, theme.id);
    const token = s.themes.nextToken++;
    s.themes.pending = { token, theme, saveAs };
    return { token, sourceFile: answer.sourceFile, theme: { ...theme, id: saveAs }, issues: answer.issues ?? [], saveAs, renamed: saveAs !== theme.id };
  },
  theme_import_confirm: (s, { token }) => {
    const pending = s.themes.pending;
    if (pending === null || pending.token !== token) throw commandError("THEME_IMPORT_EXPIRED", "nothing waits under this token", "warning");
    const saveAs = freeId(s, pending.saveAs);
    storeTheme(s, { ...pending.theme, id: saveAs });
    s.themes.pending = null;
    return saveAs;
  },
  theme_import_discard: (s) => {
    s.themes.discards.push(s.themes.pending?.token ?? null);
    s.themes.pending = null;
    return null;
  },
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
