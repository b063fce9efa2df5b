// The library folder, its roots, and the scan and catalogue events.
import { appEvents, subscribeEvent } from "./app-events";
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";
import type { LibraryScanProgress } from "./generated/wire-types";

export const libraryApi = {
  /** The library folder, or null when none is set (an empty text counts as none). */
  getLibraryPath: async () => (await callCommand(core.getLibraryPath())) || null,
  rootsList: () => callCommand(core.rootsList()),
  rootAdd: () => callCommand(core.rootAdd()),
  rootRemove: (id: number) => callCommand(core.rootRemove(id)),
  /** The chosen folder, or null when the user cancelled the dialog. */
  selectLibraryFolder: () => callCommand(core.selectLibraryFolder()),
  onScanProgress: (handler: (progress: LibraryScanProgress) => void) => subscribeEvent(appEvents.libraryScanProgress, handler),
  /** A completed scan as a last progress step: saving, all of its files done. */
  onScanComplete: (handler: (progress: LibraryScanProgress) => void) =>
    subscribeEvent(appEvents.libraryScanComplete, ({ total }) => handler({ phase: "saving", processed: total, total })),
  onLibraryChanged: (handler: () => void) => subscribeEvent(appEvents.libraryChanged, () => handler()),
};
