// Removing and moving a playlist's items, and the rules that decide what a key press or a drop
// does. Removal offers "Undo", which puts each run of neighbouring items back at its own place.
// Every edit reports its failure once and refreshes the playlist family whatever the outcome, so
// a refused edit shows the stored order again.
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useMemo } from "react";

import { translate } from "../i18n/translate";
import { presentError } from "../ipc/present-error";
import { withUndoToast } from "../ipc/undo-toast";
import { playlistApi, type PlaylistApi } from "./playlist-api";
import { undoToastMs } from "./playlist-actions";
import { movedStoredPages, type PlaylistRowRef, type StoredPage } from "./playlist-items";
import { playlistKeys } from "./playlist-queries";

const key = (name: string) => `screens.playlist_detail.${name}`;

/** Tracks to put back at one place: a run of consecutive order indexes. */
export interface UndoRun {
  at: number;
  trackIds: number[];
}

/** The removed rows grouped into runs of consecutive order indexes, ascending. */
export function undoRuns(rows: readonly Pick<PlaylistRowRef, "orderIndex" | "trackId">[]): UndoRun[] {
  const sorted = [...rows].sort((a, b) => a.orderIndex - b.orderIndex);
  const runs: UndoRun[] = [];
  let previous = Number.NaN;
  for (const row of sorted) {
    const last = runs.at(-1);
    if (last && row.orderIndex === previous + 1) last.trackIds.push(row.trackId);
    else runs.push({ at: row.orderIndex, trackIds: [row.trackId] });
    previous = row.orderIndex;
  }
  return runs;
}

/** Where Alt+Up or Alt+Down moves the selected view indexes (ascending) as one block; null: nowhere. */
export function keyboardMoveTarget(selected: readonly number[], direction: "up" | "down", count: number): number | null {
  const first = selected[0];
  if (first === undefined) return null;
  if (direction === "up") return first === 0 ? null : first - 1;
  const target = Math.min(first + 1, count - selected.length);
  return target === first ? null : target;
}

/** The rows already form one block that starts at `target`: a move there changes nothing. */
export function isBlockAt(viewIndexes: readonly number[], target: number): boolean {
  return viewIndexes[0] === target && viewIndexes.every((index, i) => index === target + i);
}

export type DropOutcome =
  | { kind: "none" }
  | { kind: "reorder"; target: number }
  | { kind: "reorder_off" }
  | { kind: "add"; at: number | null };

export interface DropContext {
  playlistId: number;
  smart: boolean;
  reorderable: boolean;
  storedOrder: boolean;
  /** Rows the view has. */
  count: number;
  /** The view indexes of the rows this table last lifted. */
  remembered: readonly number[];
}

/** What a drop of tracks at view index `t` does. */
export function dropOutcome(t: number, originPlaylistId: number | undefined, context: DropContext): DropOutcome {
  if (context.smart) return { kind: "none" };
  if (originPlaylistId === context.playlistId) {
    if (!context.reorderable) return { kind: "reorder_off" };
    return { kind: "reorder", target: t - context.remembered.filter((index) => index < t).length };
  }
  return { kind: "add", at: context.storedOrder && t < context.count ? t : null };
}

/** Shows a move in the loaded pages at once; the refetch that follows confirms it. */
function drawMoved(client: QueryClient, playlistId: number, itemIds: readonly number[], target: number): void {
  const pages = new Map<number, StoredPage>();
  for (const [queryKey, data] of client.getQueriesData<StoredPage>({ queryKey: playlistKeys.items(playlistId) })) {
    if (queryKey[3] === "page" && typeof queryKey[4] === "number" && data) pages.set(queryKey[4], data);
  }
  for (const [page, data] of movedStoredPages(pages, itemIds, target) ?? []) client.setQueryData(playlistKeys.itemsPage(playlistId, page), data);
}

export interface PlaylistItemEdits {
  remove: (rows: readonly PlaylistRowRef[]) => Promise<boolean>;
  move: (itemIds: readonly number[], target: number) => Promise<boolean>;
}

export function createPlaylistItemEdits(client: QueryClient, playlistId: number, api: Pick<PlaylistApi, "removeItems" | "moveItems" | "addTracks"> = playlistApi): PlaylistItemEdits {
  const invalidate = () => void client.invalidateQueries({ queryKey: playlistKeys.all() });
  const putBack = async (runs: readonly UndoRun[]) => {
    try {
      for (const run of runs) await api.addTracks(playlistId, run.trackIds, "add", run.at);
    } finally {
      invalidate();
    }
  };
  return {
    remove: async (rows) => {
      const sorted = [...rows].sort((a, b) => a.orderIndex - b.orderIndex);
      if (sorted.length === 0) return false;
      const runs = undoRuns(sorted);
      try {
        await withUndoToast(
          () => api.removeItems(
            playlistId,
            sorted.map((row) => row.itemId),
          ),
          () => putBack(runs),
          {
            message: translate(key("removed"), { count: sorted.length }),
            undoLabel: translate(key("undo")),
            duration: undoToastMs,
            revertFailedKey: key("failed_undo"),
          },
        );
        return true;
      } catch (error) {
        presentError(error, { key: key("failed_remove") });
        return false;
      } finally {
        invalidate();
      }
    },
    move: async (itemIds, target) => {
      try {
        await api.moveItems(playlistId, itemIds, target);
        drawMoved(client, playlistId, itemIds, target);
        return true;
      } catch (error) {
        presentError(error, { key: key("failed_move") });
        return false;
      } finally {
        invalidate();
      }
    },
  };
}

export function usePlaylistItemEdits(playlistId: number): PlaylistItemEdits {
  const client = useQueryClient();
  return useMemo(() => createPlaylistItemEdits(client, playlistId), [client, playlistId]);
}
