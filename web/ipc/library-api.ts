// The library folder, its roots, and the scan and catalogue events.
import { appEvents, subscribeEvent } from "./app-events";
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";
import type { RootDto } from "./wire-library";
import type { ScanProgress } from "./wire-types";

export const libraryApi = {
  /** The library folder, or null when none is set (an empty text counts as none). */
  getLibraryPath: async () => (await callCommand<string | null>(core.getLibraryPath())) || null,
  rootsList: () => callCommand<RootDto[]>(core.rootsList()),
  rootAdd: () => callCommand<RootDto | null>(core.rootAdd()),
  rootRemove: (id: number) => callCommand<void>(core.rootRemove(id)),
  /** The chosen folder, or null when the user cancelled the dialog. */
  selectLibraryFolder: () => callCommand<string | null>(core.selectLibraryFolder()),
  onScanProgress: (handler: (progress: ScanProgress) => void) => subscribeEvent(appEvents.libraryScanProgress, handler),
  /** A completed scan as a last progress step: saving, all of its files done. */
  onScanComplete: (handler: (progress: ScanProgress) => void) =>
    subscribeEvent(appEvents.libraryScanComplete, ({ total }) => handler({ phase: "saving", processed: total, total })),
  onLibraryChanged: (handler: () => void) => subscribeEvent(appEvents.libraryChanged, () => handler()),
};
