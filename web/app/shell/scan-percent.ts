import type { LibraryScanProgress } from "../../ipc/generated/wire-types";
// The scan chip's percent: none while the total is unknown (0), else at most 100.

export function scanPercent(progress: Pick<LibraryScanProgress, "processed" | "total"> | null): number | undefined {
  if (!progress || progress.total <= 0) return undefined;
  return Math.min(100, Math.round((progress.processed / progress.total) * 100));
}
