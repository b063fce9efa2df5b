// The fake core's play queue: the queue commands change `queueState` as the core does (the
// "play next" run kept right behind the current entry, the revision counted once per change) and
// send "queue:changed" with the new snapshot once their reply has settled. Every change builds a
// new state object, so the page never holds an array the fake core changes later.
import type { EntryId, PlaySource, QueueEntryDto, QueueState } from "../../ipc/generated/wire-types";
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";

export const queueLimit = 250_000;

export interface FakeQueueExtras {
  /** The source of each entry, by entry id (the snapshot carries the current entry's only). */
  sources: Record<EntryId, PlaySource | null>;
  nextEntry: number;
}

export const emptyQueueExtras = (): FakeQueueExtras => ({ sources: {}, nextEntry: 1 });

/** Clears the "play next" marks that do not belong to the one run right behind the current entry. */
export function normalizedNextUp(entries: readonly QueueEntryDto[], currentIndex: number): QueueEntryDto[] {
  let inRun = currentIndex >= 0;
  return entries.map((entry, index) => {
    let nextUp = false;
    if (currentIndex >= 0 && index > currentIndex && inRun) {
      if (entry.nextUp) nextUp = true;
      else inRun = false;
    }
    return nextUp === entry.nextUp ? entry : { ...entry, nextUp };
  });
}

function commit(s: FakeState, entries: QueueEntryDto[], currentIndex: number): void {
  const fixed = normalizedNextUp(entries, currentIndex);
  const current = fixed[currentIndex];
  const state: QueueState = {
    ...s.queueState,
    entries: fixed,
    currentIndex,
    source: current ? (s.queueExtras.sources[current.entryId] ?? null) : null,
    revision: (s.queueState.revision + 1) >>> 0,
  };
  s.queueState = state;
  s.outbox.push({ event: "queue:changed", payload: { ...state, entries: [...fixed] } });
}

function newEntries(s: FakeState, trackIds: readonly number[], source: PlaySource | null, nextUp: boolean): QueueEntryDto[] {
  return trackIds.map((trackId) => {
    const entryId = `e${s.queueExtras.nextEntry++}`;
    s.queueExtras.sources[entryId] = source;
    return { entryId, trackId, nextUp };
  });
}

function startTrack(s: FakeState, trackId: number | null): void {
  s.engineState = { ...s.engineState, currentTrackId: trackId, status: trackId === null ? "stopped" : "playing", positionMs: 0 };
  s.outbox.push({ event: "audio:state-changed", payload: { ...s.engineState } });
}

/** Fills the queue with one entry per track id, the entry at `currentIndex` current (for scenes). */
export function seedFakeQueue(s: FakeState, trackIds: readonly number[], currentIndex: number, source: PlaySource | null = null): void {
  const entries = newEntries(s, trackIds, source, false);
  commit(s, entries, currentIndex);
  s.outbox.length = 0;
}

export const queueHandlers: CommandHandlers = {
  play_queue: (s, { trackIds, startIndex, source }) => {
    if (trackIds.length === 0) throw commandError("QUEUE_EMPTY", "No tracks provided to play");
    if (startIndex >= trackIds.length) throw commandError("QUEUE_INDEX_OUT_OF_RANGE", "Invalid track position in the queue");
    if (trackIds.length > queueLimit) throw commandError("QUEUE_FULL", "The queue is full");
    s.queueExtras.sources = {};
    commit(s, newEntries(s, trackIds, source ?? null, false), startIndex);
    startTrack(s, trackIds[startIndex] ?? null);
    return null;
  },
  add_to_queue: (s, { trackIds, position, source }) => {
    const { entries, currentIndex } = s.queueState;
    if (entries.length + trackIds.length > queueLimit) throw commandError("QUEUE_FULL", "The queue is full");
    if (position === "next" && currentIndex >= 0) {
      let at = currentIndex + 1;
      while (at < entries.length && entries[at]!.nextUp) at++;
      commit(s, [...entries.slice(0, at), ...newEntries(s, trackIds, source ?? null, true), ...entries.slice(at)], currentIndex);
    } else {
      commit(s, [...entries, ...newEntries(s, trackIds, source ?? null, false)], currentIndex);
    }
    return null;
  },
  remove_from_queue: (s, { entryIds }) => {
    if (entryIds.length > queueLimit) throw commandError("IPC_INVALID_ARGUMENT", "too many queue entries");
    const { entries, currentIndex } = s.queueState;
    const gone = new Set(entryIds);
    const current = entries[currentIndex];
    if (current && gone.has(current.entryId))
      throw commandError("QUEUE_CANNOT_REMOVE_CURRENT", "The track that is currently playing cannot be removed from the queue");
    const kept = entries.filter((entry) => !gone.has(entry.entryId));
    if (kept.length === entries.length) return null;
    commit(s, kept, current ? kept.indexOf(current) : -1);
    return null;
  },
  move_in_queue: (s, { entryId, toIndex }) => {
    if (toIndex >= queueLimit) throw commandError("IPC_INVALID_ARGUMENT", "queue position");
    const { entries, currentIndex } = s.queueState;
    const from = entries.findIndex((entry) => entry.entryId === entryId);
    if (from < 0) throw commandError("QUEUE_ENTRY_NOT_FOUND", "That entry is not in the queue");
    if (toIndex >= entries.length) throw commandError("QUEUE_INDEX_OUT_OF_RANGE", "Invalid track position in the queue");
    if (from === toIndex) return null;
    const current = entries[currentIndex];
    const moved = entries[from]!;
    const rest = entries.filter((_, index) => index !== from);
    const list = [...rest.slice(0, toIndex), { ...moved, nextUp: false }, ...rest.slice(toIndex)];
    const c = current ? list.indexOf(current) : -1;
    const joins = c >= 0 && toIndex > c && (list[toIndex + 1]?.nextUp ?? false) && (toIndex === c + 1 || (list[toIndex - 1]?.nextUp ?? false));
    if (joins) list[toIndex] = { ...moved, nextUp: true };
    commit(s, list, c);
    return null;
  },
  clear_queue: (s, { upcomingOnly }) => {
    const { entries, currentIndex } = s.queueState;
    if (upcomingOnly) commit(s, entries.slice(0, currentIndex + 1), currentIndex);
    else {
      commit(s, [], -1);
      startTrack(s, null);
    }
    return null;
  },
  // A fixed reordering (the upcoming range reversed) keeps the tests repeatable.
  shuffle_upcoming: (s) => {
    const { entries, currentIndex } = s.queueState;
    let start = currentIndex + 1;
    while (currentIndex >= 0 && start < entries.length && entries[start]!.nextUp) start++;
    commit(s, [...entries.slice(0, start), ...entries.slice(start).reverse()], currentIndex);
    return null;
  },
  jump_to_queue_entry: (s, { entryId }) => {
    const { entries } = s.queueState;
    const index = entries.findIndex((entry) => entry.entryId === entryId);
    if (index < 0) throw commandError("QUEUE_ENTRY_NOT_FOUND", "That entry is not in the queue");
    commit(s, [...entries], index);
    startTrack(s, entries[index]!.trackId);
    return null;
  },
};
