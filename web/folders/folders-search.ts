// The search parameters of the Folders screen, cleaned before the screen sees them: `root` only
// as a positive safe integer, and `path` only beside a valid root.
import { numberParam, parseFolderPath } from "../ui/search-rules";

type Raw = Record<string, unknown>;

export const maxFolderPathLength = 4096;

export function validateFoldersSearch(search: Raw): { root?: number; path?: string } {
  const number = numberParam(search.root);
  const root = number !== undefined && Number.isSafeInteger(number) && number > 0 ? number : undefined;
  if (root === undefined) return {};
  const raw = search.path;
  const path = typeof raw === "string" && raw.length <= maxFolderPathLength ? parseFolderPath(raw) : undefined;
  return path === undefined ? { root } : { root, path };
}
