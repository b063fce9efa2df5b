// The list's keys as plain rules: which row a key makes active, and what Delete leaves focused.
import type { EntryId } from "../ipc/generated/wire-types";
import type { QueueEntryRow } from "./queue-rows";

/** The active entry: the focused one while listed, else the current one, else the first. */
export function activeEntryRow(entryRows: readonly QueueEntryRow[], focused: EntryId | null): QueueEntryRow | null {
  return (
    (focused !== null ? entryRows.find((row) => row.entry.entryId === focused) : undefined) ??
    entryRows.find((row) => row.section === "current") ??
    entryRows[0] ??
    null
  );
}

/** The row that takes the focus after the rows of `removed` go: the next one that stays, else
 * the previous one. */
export function focusAfterRemoval(entryRows: readonly QueueEntryRow[], from: number, removed: ReadonlySet<EntryId>): EntryId | null {
  for (let i = from + 1; i < entryRows.length; i++) if (!removed.has(entryRows[i]!.entry.entryId)) return entryRows[i]!.entry.entryId;
  for (let i = from - 1; i >= 0; i--) if (!removed.has(entryRows[i]!.entry.entryId)) return entryRows[i]!.entry.entryId;
  return null;
}
