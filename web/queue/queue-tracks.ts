// The tracks of the queue's drawn rows, asked for in aligned blocks of entries: block k holds the
// entries k·64 to k·64 + 63 of the queue, and its ids are the key of its cached rows, so a scroll
// within the blocks already drawn, or back to ones drawn before, asks the core nothing, and no
// call carries more than one block's ids. While the rows scroll, the blocks just ahead of them
// are read into the cache with nothing watching them, so their coming draws nothing and the rows
// reaching them are drawn once, with their tracks.
import { useQueries, useQueryClient, type UseQueryResult } from "@tanstack/react-query";
import { useEffect, useMemo, useRef } from "react";

import type { QueueEntryDto, TrackRowDto } from "../ipc/generated/wire-types";
import { rowsAhead, type AheadLimits, type RowSpan } from "../library/track-list-windows";
import { rowsById, trackRowSetIds, trackRowsOptions } from "../library/track-queries";

/** How far a row's track lookup got. */
export type TrackState = "ready" | "error" | "loading" | "missing";

export const trackBlockSize = 64;

/** Up to two blocks ahead of a scroll; a move of more than two blocks is a jump (Home, End, a
 * scroll to the current entry), which reads nothing ahead. */
const queueAhead: AheadLimits = { jumpLimit: 2 * trackBlockSize, perRowMoved: 4, rowLimit: 2 * trackBlockSize };

/** The blocks holding the queue indexes `first` to `last` (none when `first` is below 0). */
export function blocksFor(first: number, last: number): number[] {
  if (first < 0 || last < first) return [];
  const blocks: number[] = [];
  for (let block = Math.floor(first / trackBlockSize); block <= Math.floor(last / trackBlockSize); block++) blocks.push(block);
  return blocks;
}

/** The track ids of block `block` of the queue, as the rows' cache keys them. */
export function blockTrackIds(entries: readonly QueueEntryDto[], block: number): number[] {
  const from = block * trackBlockSize;
  const ids: number[] = [];
  for (let at = from; at < Math.min(entries.length, from + trackBlockSize); at++) ids.push(entries[at]!.trackId);
  return trackRowSetIds(ids);
}

interface BlockResult {
  /** The block's rows, or the ones it showed before while they load. */
  rows: ReadonlyMap<number, TrackRowDto> | undefined;
  isError: boolean;
  /** The rows load (the ones shown, if any, are the previous ones). */
  isPending: boolean;
}

export interface QueueTracks {
  /** The track of an entry drawn, once any drawn block has it. */
  track: (trackId: number) => TrackRowDto | null;
  /** How far the lookup of the entry at queue index `index` got. */
  state: (index: number, trackId: number) => TrackState;
}

const noBlocks: readonly BlockResult[] = [];

function combineBlocks(results: UseQueryResult<ReadonlyMap<number, TrackRowDto>>[]): readonly BlockResult[] {
  if (results.length === 0) return noBlocks;
  return results.map((result) => ({
    rows: result.data,
    isError: result.isError,
    isPending: result.isPlaceholderData || (result.isPending && result.fetchStatus !== "idle"),
  }));
}

/** The tracks of the entries at queue indexes `first` to `last`: the blocks holding them. */
export function useQueueTracks(entries: readonly QueueEntryDto[], first: number, last: number): QueueTracks {
  const firstBlock = first < 0 ? 0 : Math.floor(first / trackBlockSize);
  const lastBlock = first < 0 ? -1 : Math.floor(last / trackBlockSize);
  // The same queries while the same blocks are drawn: a scroll inside them hashes no keys. A
  // block whose ids change (the queue changed) shows its previous rows while the new ones load.
  const queries = useMemo(
    () => blocksFor(firstBlock * trackBlockSize, lastBlock * trackBlockSize).map((block) => ({ ...trackRowsOptions(blockTrackIds(entries, block)), select: rowsById })),
    [entries, firstBlock, lastBlock],
  );
  const results = useQueries({ queries, combine: combineBlocks });
  useReadAhead(entries, first, last);
  const track = (trackId: number) => {
    for (const block of results) {
      const row = block.rows?.get(trackId);
      if (row) return row;
    }
    return null;
  };
  const state = (index: number, trackId: number): TrackState => {
    if (track(trackId)) return "ready";
    const block = results[Math.floor(index / trackBlockSize) - firstBlock];
    if (!block) return "loading";
    return block.isError ? "error" : block.isPending ? "loading" : "missing";
  };
  return { track, state };
}

/** The blocks just past the drawn entries `current` in the direction they moved from
 * `previous` (drawn one after the other) in a queue of `length`, but the drawn ones. */
export function blocksAhead(previous: RowSpan, current: RowSpan, length: number): number[] {
  const ahead = rowsAhead(previous, current, length, queueAhead);
  if (!ahead) return [];
  const drawn = new Set(blocksFor(current.start, current.end));
  return blocksFor(ahead.start, ahead.end).filter((block) => !drawn.has(block));
}

/** Reads the blocks just ahead of the drawn entries `first` to `last` as they scroll into the
 * cache; a block read ahead once for a queue state is not read ahead again. */
function useReadAhead(entries: readonly QueueEntryDto[], first: number, last: number): void {
  const client = useQueryClient();
  const held = useRef<{ entries: readonly QueueEntryDto[]; start: number; end: number; read: Set<number> } | null>(null);
  useEffect(() => {
    const previous = held.current;
    const read = previous?.entries === entries ? previous.read : new Set<number>();
    held.current = first < 0 ? null : { entries, start: first, end: last, read };
    if (first < 0 || previous?.entries !== entries) return;
    for (const block of blocksAhead(previous, { start: first, end: last }, entries.length)) {
      if (read.has(block)) continue;
      read.add(block);
      void client.prefetchQuery(trackRowsOptions(blockTrackIds(entries, block)));
    }
  }, [client, entries, first, last]);
}
