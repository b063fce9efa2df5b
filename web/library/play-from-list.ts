// Playing a list from one of its rows: a window of at most 10,000 ids around the row becomes the
// queue, with the row's track first to play. Every list plays with the source kind `tracks`.
import { useCallback } from "react";

import { genericErrorKey, presentError } from "../ipc/present-error";
import { playerStore } from "../ipc/player-store";
import { trackListApi, type FetchTrackIds } from "./track-list-api";
import { buildTrackPageArgs, type TrackListQuery } from "./track-list-query";
import { clampStartIndex, playWindowFor } from "./track-list-windows";
import type { PlaySource } from "../ipc/generated/wire-types";

export const trackListSource: PlaySource = { kind: "tracks", id: null, label: "" };

export interface PlayFromListDeps {
  fetchIds?: FetchTrackIds;
  play?: (ids: readonly number[], startIndex: number, source: PlaySource) => Promise<void>;
}

export async function playFromList(
  query: TrackListQuery,
  index: number,
  { fetchIds = trackListApi.ids, play = (ids, start, source) => playerStore.getState().playPlaylist(ids, start, source) }: PlayFromListDeps = {},
): Promise<void> {
  const window = playWindowFor(index);
  let ids: number[];
  try {
    ids = await fetchIds(buildTrackPageArgs(query, window.offset, window.limit));
  } catch (error) {
    presentError(error, { key: genericErrorKey });
    return;
  }
  if (ids.length === 0) return;
  // The player store presents its own failures.
  await play(ids, clampStartIndex(window.startIndex, ids.length), trackListSource);
}

export function usePlayFromList(query: TrackListQuery) {
  const play = useCallback((index: number) => playFromList(query, index), [query]);
  return { play };
}
