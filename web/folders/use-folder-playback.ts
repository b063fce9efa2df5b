// Play, Shuffle and Add to queue for a folder and everything below it: the ids are read in
// windows (at most 50,000), then played from the first, played in a random order, or added at the
// end of the queue with a toast of the count. While one of the three runs, none can start.
import { useCallback, useRef, useState } from "react";

import { translate } from "../i18n/translate";
import { playerApi } from "../ipc/player-api";
import { playerStore } from "../ipc/player-store";
import { presentError } from "../ipc/present-error";
import { trackListSource } from "../library/play-from-list";
import { shuffled } from "../library/shuffle";
import { queueToastDuration } from "../library/track-action-set";
import { trackListApi, type FetchTrackIds } from "../library/track-list-api";
import type { TrackListQuery } from "../library/track-list-query";
import type { PlaySource } from "../ipc/generated/wire-types";
import { toast } from "../ui/toast-store";
import { collectFolderTrackIds } from "./folder-track-ids";

export type FolderPlayKind = "play" | "shuffle" | "enqueue";

const failedPlayKey = "components.track_actions.failed_play";

export interface FolderPlaybackDeps {
  fetchIds?: FetchTrackIds;
  random?: () => number;
  play?: (ids: readonly number[], startIndex: number, source: PlaySource) => Promise<void>;
  enqueue?: (ids: readonly number[], position: "end", source: PlaySource) => Promise<unknown>;
}

const defaultPlay = (ids: readonly number[], startIndex: number, source: PlaySource) => playerStore.getState().playPlaylist(ids, startIndex, source);

/** Runs one of the three actions over the folder's songs; failures are shown, never thrown. */
export async function runFolderPlayback(
  kind: FolderPlayKind,
  query: TrackListQuery,
  { fetchIds = trackListApi.ids, random = Math.random, play = defaultPlay, enqueue = playerApi.addToQueue }: FolderPlaybackDeps = {},
): Promise<void> {
  let ids: number[];
  try {
    ids = await collectFolderTrackIds(query, fetchIds);
  } catch (error) {
    presentError(error, { key: failedPlayKey });
    return;
  }
  if (ids.length === 0) return;
  if (kind === "enqueue") {
    try {
      await enqueue(ids, "end", trackListSource);
    } catch (error) {
      presentError(error, { key: failedPlayKey });
      return;
    }
    toast(translate("components.track_actions.queued_end", { count: ids.length }), { duration: queueToastDuration });
    return;
  }
  // The player store presents its own failures.
  await play(kind === "shuffle" ? shuffled(ids, random) : ids, 0, trackListSource);
}

export function useFolderPlayback(query: TrackListQuery) {
  const [running, setRunning] = useState<FolderPlayKind | null>(null);
  // A second press before the buttons are drawn disabled starts nothing.
  const busy = useRef(false);
  const run = useCallback(
    async (kind: FolderPlayKind) => {
      if (busy.current) return;
      busy.current = true;
      setRunning(kind);
      try {
        await runFolderPlayback(kind, query);
      } finally {
        busy.current = false;
        setRunning(null);
      }
    },
    [query],
  );
  return { running, run };
}
