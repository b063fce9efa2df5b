// Likes and ratings of tracks, written into every cached list at once and rolled back when the
// core refuses them; the rating announcement; clearing a rating with an Undo.
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useMemo } from "react";

import { formatNumber } from "../i18n/format-number";
import { translate } from "../i18n/translate";
import { callCommand } from "../ipc/call-command";
import { commandBindings } from "../ipc/generated/command-bindings";
import { presentError } from "../ipc/present-error";
import { queryClient as pageQueryClient } from "../ipc/query-client";
import { queryKeys } from "../ipc/query-keys";
import { dismissToast, toast } from "../ui/toast-store";
import { patchTrackCache, restoreTrackCache, snapshotTrackCache, type TrackRowPatch } from "./track-cache-patch";
import type { TrackRowDto } from "../ipc/generated/wire-types";

export const announcementDuration = 2500;
export const clearUndoDuration = 8000;

/** The text that confirms a rating: "Rating cleared", or "Rated 3.5 stars" for 7 half stars. */
export function ratingAnnouncement(halfStars: number): string {
  if (halfStars === 0) return translate("components.track_actions.rating_cleared");
  const stars = halfStars / 2;
  return translate("components.track_actions.rated", { count: stars, stars: formatNumber(stars) });
}

export function announceRating(halfStars: number): void {
  toast(ratingAnnouncement(halfStars), { variant: "success", duration: announcementDuration });
}

export interface TrackMutationApi {
  favoriteSet: (kind: "track", ids: number[], liked: boolean) => Promise<unknown>;
  ratingSet: (ids: number[], halfStars: number) => Promise<unknown>;
}

const coreApi: TrackMutationApi = {
  favoriteSet: (kind, ids, liked) => callCommand(commandBindings.favoriteSet(kind, ids, liked)),
  ratingSet: (ids, halfStars) => callCommand(commandBindings.ratingSet(ids, halfStars)),
};

export interface TrackMutations {
  /** Likes or unlikes the tracks; nothing happens for no ids. Never rejects. */
  setLiked: (ids: readonly number[], liked: boolean) => Promise<void>;
  /** Flips the like of one row. */
  toggle: (row: Pick<TrackRowDto, "id" | "liked">) => Promise<void>;
  /** Rates the tracks in half stars (0 clears); nothing happens for no ids. Never rejects. */
  setRating: (ids: readonly number[], halfStars: number, announce?: boolean) => Promise<void>;
  /** Clears one track's rating and offers to put the previous one back. */
  clearRating: (id: number, previousHalfStars: number) => Promise<void>;
}

// Where rows of tracks are cached: the track family, and the songs of album and artist pages.
const songFamilies = [queryKeys.tracks.all(), queryKeys.albums.pages(), queryKeys.artists.pages()];

export function createTrackMutations(client: QueryClient, api: TrackMutationApi = coreApi): TrackMutations {
  // Cancel what is loading so a late page cannot overwrite the new values, write them
  // everywhere, send; on failure put every value back; then reload them from the core.
  // Gives whether the core took the change.
  const optimistic = async (ids: readonly number[], patch: TrackRowPatch, send: () => Promise<unknown>, failedKey: string): Promise<boolean> => {
    await Promise.all(songFamilies.map((queryKey) => client.cancelQueries({ queryKey })));
    const snapshot = snapshotTrackCache(client);
    patchTrackCache(client, ids, patch);
    try {
      await send();
      return true;
    } catch (error) {
      restoreTrackCache(client, snapshot);
      presentError(error, { key: failedKey });
      return false;
    } finally {
      for (const queryKey of songFamilies) void client.invalidateQueries({ queryKey });
    }
  };

  const setLiked: TrackMutations["setLiked"] = async (ids, liked) => {
    if (ids.length === 0) return;
    const list = [...ids];
    await optimistic(list, { liked }, () => api.favoriteSet("track", list, liked), "components.track_actions.failed_like");
  };

  // Gives whether the core took the rating.
  const rate = async (ids: readonly number[], halfStars: number, announce: boolean): Promise<boolean> => {
    if (ids.length === 0) return false;
    const list = [...ids];
    const done = await optimistic(list, { rating: halfStars === 0 ? null : halfStars }, () => api.ratingSet(list, halfStars), "components.track_actions.failed_rating");
    if (done && announce) announceRating(halfStars);
    return done;
  };

  return {
    setLiked,
    toggle: (row) => setLiked([row.id], !row.liked),
    setRating: async (ids, halfStars, announce = false) => {
      await rate(ids, halfStars, announce);
    },
    // A refused clear has already shown its failure; there is nothing to undo then.
    clearRating: async (id, previousHalfStars) => {
      if (!(await rate([id], 0, false))) return;
      let used = false;
      const toastId = toast(translate("components.track_actions.rating_cleared"), {
        duration: clearUndoDuration,
        action: {
          label: translate("components.track_actions.undo"),
          onClick: () => {
            if (used) return;
            used = true;
            dismissToast(toastId);
            void rate([id], previousHalfStars, false);
          },
        },
      });
    },
  };
}

/** The mutations bound to the page's query cache, for code outside components. */
export const trackMutations = createTrackMutations(pageQueryClient);

/** The mutations bound to the cache of the component's tree. */
export function useTrackMutations(): TrackMutations {
  const client = useQueryClient();
  return useMemo(() => (client === pageQueryClient ? trackMutations : createTrackMutations(client)), [client]);
}

/**
 * What the stars of one track do with a chosen value: set a value above 0; clear a rated track
 * with an Undo; set 0 on an unrated one.
 */
export function rateOneTrack(mutations: TrackMutations, track: Pick<TrackRowDto, "id" | "rating">, halfStars: number): void {
  const stored = track.rating ?? 0;
  if (halfStars > 0) void mutations.setRating([track.id], halfStars);
  else if (stored > 0) void mutations.clearRating(track.id, stored);
  else void mutations.setRating([track.id], 0);
}
