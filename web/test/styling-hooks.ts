// The stable styling hooks of the page: every `data-zuno` root value, every `data-zuno-part`
// value, and the dialogs whose backdrop carries the dialog's value with "-overlay" appended.
// User stylesheets target these names, so an element may only carry a listed one. The two
// vocabularies are the committed lists in styling-hooks/.
import rootValues from "../styling-hooks/data-zuno.json";
import partValues from "../styling-hooks/data-zuno-part.json";

export const zunoRoots: ReadonlySet<string> = new Set(rootValues);

export const zunoParts: ReadonlySet<string> = new Set(partValues);

export const zunoOverlayDialogs: ReadonlySet<string> = new Set([
  "add-to-playlist", "album-cover-dialog", "backup-restore-dialog", "blocking-error-dialog",
  "clear-history-dialog", "command-palette-dialog", "contact-dialog", "crash-recovery",
  "duplicate-prompt", "label-picker", "lyrics-discard", "lyrics-editor", "metadata-edit",
  "online-lyrics", "playlist-description-dialog", "playlist-import-dialog", "playlist-move-dialog",
  "playlist-name-dialog", "shortcuts-overlay", "smart-playlist-editor", "theme-discard-dialog",
  "theme-import-dialog",
]);

/** Whether `value` is a listed root, or the backdrop of a listed dialog. */
export function isKnownRoot(value: string): boolean {
  if (zunoRoots.has(value)) return true;
  // The backdrop of a dialog without a value of its own is named after the generic `dialog`.
  if (value === "dialog-overlay") return true;
  return value.endsWith("-overlay") && zunoOverlayDialogs.has(value.slice(0, -"-overlay".length));
}
