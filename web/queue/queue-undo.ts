// Where the undo of a removal puts the re-added entries back. The core answers an add with
// nothing, and other additions (library radio topping up what comes next) may land between the
// add and the read that follows it; so the re-added entries are told apart by id: the first n
// entries, in queue order, that were not in the queue just before the add.
import type { EntryId, QueueEntryDto } from "../ipc/generated/wire-types";

export interface RemovedEntry {
  entryId: EntryId;
  trackId: number;
  /** The index it had before the removal. */
  index: number;
}

export interface QueueMove {
  entryId: EntryId;
  toIndex: number;
}

/** The entries of `after` that the add of `count` entries made, given the ids held before it. */
export function readdedEntries(before: ReadonlySet<EntryId>, after: readonly QueueEntryDto[], count: number): { entryId: EntryId; index: number }[] {
  const found: { entryId: EntryId; index: number }[] = [];
  for (let index = 0; index < after.length && found.length < count; index++) {
    const entry = after[index]!;
    if (!before.has(entry.entryId)) found.push({ entryId: entry.entryId, index });
  }
  return found;
}

/**
 * The moves that put the re-added entries back at their former indexes, in the order the removed
 * entries had (by former index). A move to a lower index leaves every later entry where it was,
 * so each move can use the index read after the add.
 */
export function restoringMoves(removed: readonly RemovedEntry[], before: ReadonlySet<EntryId>, after: readonly QueueEntryDto[]): QueueMove[] {
  const ordered = [...removed].sort((a, b) => a.index - b.index);
  const readded = readdedEntries(before, after, ordered.length);
  const moves: QueueMove[] = [];
  ordered.forEach((entry, i) => {
    const now = readded[i];
    if (!now) return;
    const toIndex = Math.min(entry.index, after.length - 1);
    if (now.index !== toIndex) moves.push({ entryId: now.entryId, toIndex });
  });
  return moves;
}
