// The library folders and the ledger as the fake core keeps them. The core's folder dialog is a
// queue of answers: each dialog takes the next one, a path or null (cancelled), and cancels
// when none is left. `select_library_folder` also saves the path, and `root_remove` of that
// folder's root clears it, as the core does; the scan that would follow is the test's to send as
// events.
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";
import type { LedgerInfoDto, RootDto } from "../../ipc/generated/wire-types";

export interface FakeLibraryFolders {
  roots: RootDto[];
  /** The answers the next folder dialogs give, in order. */
  folderDialog: (string | null)[];
  nextRootId: number;
  ledger: LedgerInfoDto;
}

const addedAt = Date.UTC(2025, 0, 1);

export function libraryRoot(id: number, path: string, changes: Partial<RootDto> = {}): RootDto {
  return { id, path, enabled: true, status: "ok", addedAtMs: addedAt, lastScanAtMs: null, trackCount: 0, excludes: [], ...changes };
}

/** The folders of a library whose folder is `path` (none without one). */
export function libraryFoldersFor(path: string | null): FakeLibraryFolders {
  return {
    roots: path === null ? [] : [libraryRoot(1, path)],
    folderDialog: [],
    nextRootId: path === null ? 1 : 2,
    ledger: { total: 0, present: 0, missing: 0, snapshotCount: 0, lastSnapshotAtMs: null },
  };
}

function addRoot(s: FakeState): RootDto | null {
  const path = s.libraryFolders.folderDialog.shift() ?? null;
  if (path === null) return null;
  const root = libraryRoot(s.libraryFolders.nextRootId++, path);
  s.libraryFolders.roots = [...s.libraryFolders.roots, root];
  return root;
}

export const libraryRootHandlers: CommandHandlers = {
  roots_list: (s) => s.libraryFolders.roots,
  root_add: (s) => addRoot(s),
  root_remove: (s, args) => {
    const roots = s.libraryFolders.roots;
    const removed = roots.find((root) => root.id === Number(args.id));
    if (!removed) throw commandError("LIBRARY_ROOT_NOT_FOUND", "This library folder does not exist", "high");
    // A new list, as a core's answer is: the page's cached list is never changed under it.
    s.libraryFolders.roots = roots.filter((root) => root !== removed);
    // The core forgets the library folder with its root.
    if (removed.path === s.libraryPath) {
      s.libraryPath = null;
      if (s.settings) s.settings = { ...s.settings, library: { ...s.settings.library, path: null } };
    }
    return null;
  },
  select_library_folder: (s) => {
    const root = addRoot(s);
    if (root === null) return null;
    s.libraryPath = root.path;
    if (s.settings) s.settings = { ...s.settings, library: { ...s.settings.library, path: root.path } };
    return root.path;
  },
  get_ledger_info: (s) => s.libraryFolders.ledger,
  export_ledger: () => true,
  open_ledger_backups_dir: () => null,
};
