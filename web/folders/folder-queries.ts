// The roots and the folder levels, read through the cache keys that scans and root changes
// invalidate.
import { queryOptions } from "@tanstack/react-query";

import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import { libraryApi } from "../ipc/library-api";
import { queryKeys } from "../ipc/query-keys";

export const folderApi = {
  level: (rootId: number, relPath: string) => callCommand(core.foldersTree({ rootId, relPath })),
  reveal: (rootId: number, relPath: string) => callCommand(core.folderReveal({ rootId, relPath })),
};

export const folderRootsOptions = () => queryOptions({ queryKey: queryKeys.folders.roots(), queryFn: () => libraryApi.rootsList() });

export const folderLevelOptions = (rootId: number, relPath: string) =>
  queryOptions({ queryKey: queryKeys.folders.level(rootId, relPath), queryFn: () => folderApi.level(rootId, relPath) });
