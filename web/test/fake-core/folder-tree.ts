// The library's folder levels as the fake core keeps them, by root id and path, and the two
// folder commands answered from them with the core's checks: a root id of at least 1, a plain
// relative path of at most 4,096 characters ("\" and "/" both separate, empty names dropped; a
// control character, ":", a leading separator or a "." or ".." name refused), a root that exists.
// An offline root, and a path that names no folder, answer an empty level. The folder scope of
// the track lists counts from the same levels, so a folder's ids are 1 to its count.
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";
import type { FolderLevelDto } from "../../ipc/generated/wire-types";

export interface FakeFolderTree {
  /** Levels by `rootId:relPath`, the path "/"-separated and empty for the root. */
  levels: Record<string, FolderLevelDto>;
}

export function emptyFolderTree(): FakeFolderTree {
  return { levels: {} };
}

const levelCap = 5_000;
const emptyLevel = (): FolderLevelDto => ({ folders: [], directTracks: 0, truncated: false });

/** The path as the core normalises it, or null where the core refuses it. */
export function normalizedFolderPath(relPath: string): string | null {
  if ([...relPath].length > 4096) return null;
  if (/[\u0000-\u001f\u007f-\u009f:]/.test(relPath)) return null;
  const slashed = relPath.replaceAll("\\", "/");
  if (slashed.startsWith("/")) return null;
  const names = slashed.split("/").filter((name) => name !== "");
  if (names.some((name) => name === "." || name === "..")) return null;
  return names.join("/");
}

interface FolderArgs {
  rootId: number;
  relPath: string;
}

/** The root and normalised path of a call, or the core's refusal. */
function checked(s: FakeState, { rootId, relPath }: FolderArgs) {
  if (!(rootId >= 1)) throw commandError("IPC_INVALID_ARGUMENT", "Invalid argument: root id");
  const path = normalizedFolderPath(relPath);
  if (path === null) throw commandError("IPC_INVALID_ARGUMENT", "Invalid argument: folder path");
  const root = s.libraryFolders.roots.find((candidate) => candidate.id === rootId);
  if (!root) throw commandError("LIBRARY_ROOT_NOT_FOUND", "This library folder does not exist");
  return { root, path };
}

function levelOf(s: FakeState, args: FolderArgs): FolderLevelDto {
  const { root, path } = checked(s, args);
  if (root.status === "offline") return emptyLevel();
  const level = s.folderTree.levels[`${root.id}:${path}`];
  if (!level) return emptyLevel();
  if (level.folders.length <= levelCap) return level;
  return { ...level, folders: level.folders.slice(0, levelCap), truncated: true };
}

/** How many songs a folder scope of the track lists holds, or null for a list without one. */
export function folderScopeCount(s: FakeState, filter: { rootId?: number | null; folder?: { relPath: string; recursive: boolean } | null }): number | null {
  if (filter.rootId == null || filter.folder == null) return null;
  const path = normalizedFolderPath(filter.folder.relPath) ?? "";
  const root = s.libraryFolders.roots.find((candidate) => candidate.id === filter.rootId);
  const level = s.folderTree.levels[`${filter.rootId}:${path}`];
  if (!root || root.status === "offline" || !level) return 0;
  return filter.folder.recursive ? level.folders.reduce((sum, folder) => sum + folder.trackCount, level.directTracks) : level.directTracks;
}

export const folderTreeHandlers: CommandHandlers = {
  folders_tree: (s, { args }) => levelOf(s, args),
  folder_reveal: (s, { args }) => {
    checked(s, args);
    return null;
  },
};
