// Everything a user can do to one track or a set of tracks, from any list: the context menu's
// groups and the operations the list shortcuts call. The ids are resolved afresh for every
// action, so a list's action acts on its selection at that moment.
import { useMemo } from "react";

import { labelPickerStore } from "../collections/label-picker-store";
import { playlistPickerStore } from "../collections/playlist-picker-store";
import { translate, useTranslator, type Translate } from "../i18n/translate";
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import { playerApi } from "../ipc/player-api";
import { playerStore } from "../ipc/player-store";
import { presentError } from "../ipc/present-error";
import { useSettings } from "../ipc/settings-query";
import type { ContextMenuItem } from "../shortcuts/action-context-menu";
import { success, toast } from "../ui/toast-store";
import { metadataRequestStore } from "./metadata-request-store";
import { trackListSource } from "./play-from-list";
import { trackInspectorStore } from "./track-inspector-store";
import { useTrackMutations, type TrackMutations } from "./track-mutations";
import type { QueuePosition } from "../ipc/generated/wire-types";

export type TrackIdSource = readonly number[] | (() => Promise<number[]>);

export interface TrackActionOptions {
  ids: TrackIdSource;
  /** How many tracks the actions apply to; 0 disables every item. */
  count: number;
  /** Takes the place of the default "Play". */
  play?: () => Promise<unknown> | void;
  /** Ids of items left out of the groups (the operations stay). */
  omit?: readonly string[];
}

export interface TrackActionSet {
  groups: ContextMenuItem[][];
  playNow: () => Promise<void>;
  playNext: () => Promise<void>;
  addToQueue: () => Promise<void>;
  setLiked: (liked: boolean) => Promise<void>;
  rate: (halfStars: number) => Promise<void>;
}

export interface TrackActionDeps {
  mutations: Pick<TrackMutations, "setLiked" | "setRating">;
  showRatings: boolean;
  /** The texts of the items (the page's translator by default). */
  t?: Translate;
}

export const queueToastDuration = 2500;
const key = (name: string) => `components.track_actions.${name}`;

const resolveIds = async (source: TrackIdSource): Promise<number[]> => (typeof source === "function" ? source() : [...source]);

/** A file opened from outside the library: the one id of a fixed list, below 0. */
function externalTrackId(source: TrackIdSource): number | null {
  return typeof source !== "function" && source.length === 1 && source[0]! < 0 ? source[0]! : null;
}

export function buildTrackActionSet({ ids, count, play, omit = [] }: TrackActionOptions, { mutations, showRatings, t = translate }: TrackActionDeps): TrackActionSet {
  // Resolves the ids and runs `then` with them; a failure to resolve is presented with `failedKey`.
  const withIds = async (failedKey: string, then: (resolved: number[]) => Promise<unknown> | unknown): Promise<void> => {
    let resolved: number[];
    try {
      resolved = await resolveIds(ids);
    } catch (error) {
      presentError(error, { key: failedKey });
      return;
    }
    await then(resolved);
  };

  const playNow = async () => {
    if (play) {
      await play();
      return;
    }
    await withIds(key("failed_play"), async (resolved) => {
      if (resolved.length > 0) await playerStore.getState().playPlaylist(resolved, 0, trackListSource);
    });
  };

  const queue = (position: QueuePosition) => async () => {
    try {
      const resolved = await resolveIds(ids);
      if (resolved.length === 0) return;
      await playerApi.addToQueue(resolved, position, trackListSource);
      const text = position === "next" ? "queued_next" : "queued_end";
      toast(translate(key(text), { count: resolved.length }), { duration: queueToastDuration });
    } catch (error) {
      presentError(error, { key: key("failed_queue") });
    }
  };
  const playNext = queue("next");
  const addToQueue = queue("end");

  const setLiked = (liked: boolean) => withIds(key("failed_like"), (resolved) => mutations.setLiked(resolved, liked));
  const rate = (halfStars: number) => withIds(key("failed_rating"), (resolved) => mutations.setRating(resolved, halfStars, true));

  const external = externalTrackId(ids);
  const addFolder = async (trackId: number) => {
    try {
      await callCommand(core.externalAddFolder(trackId));
      success(translate(key("folder_added")));
    } catch (error) {
      presentError(error, { key: key("failed_folder") });
    }
  };
  const resolveForStore = () => resolveIds(ids);
  const none = count === 0;
  const item = (id: string, label: string, run: () => unknown, extra: Partial<ContextMenuItem> = {}): ContextMenuItem => ({
    id,
    label,
    run: () => void run(),
    ...extra,
    disabled: none || !!extra.disabled,
  });

  const playGroup = [
    item("track.play", t(key("play")), playNow),
    item("track.play_next", t(key("play_next")), playNext, { shortcutId: "list.play_next" }),
    item("track.add_to_queue", t(key("add_to_queue")), addToQueue, { shortcutId: "list.add_to_queue" }),
    item("track.add_to_playlist", t(key("add_to_playlist")), () => playlistPickerStore.getState().openPicker({ count, resolve: resolveForStore })),
  ];
  const collectionGroup = [
    ...(external !== null ? [item("track.add_folder_to_library", t(key("add_folder_to_library")), () => addFolder(external))] : []),
    item("track.like", t(key("like")), () => setLiked(true)),
    item("track.unlike", t(key("unlike")), () => setLiked(false)),
    item("track.labels", t(key("labels")), () => labelPickerStore.getState().open({ target: "track", count, resolve: resolveForStore })),
    item("track.edit_metadata", t(key("edit_metadata")), () => metadataRequestStore.getState().open({ count, resolve: resolveForStore }), {
      disabled: external !== null,
    }),
    item(
      "track.show_details",
      t(key("show_details")),
      () =>
        withIds(key("failed_details"), (resolved) => {
          if (resolved[0] !== undefined) trackInspectorStore.getState().inspect(resolved[0]);
        }),
      { disabled: count !== 1 },
    ),
  ];
  const ratingGroup = showRatings
    ? [
        ...[1, 2, 3, 4, 5].map((stars) =>
          item(`track.rate_${stars}`, t(key("rate_option"), { count: stars }), () => rate(stars * 2), { shortcutId: `list.rate_${stars}` }),
        ),
        item("track.rate_0", t(key("clear_rating")), () => rate(0), { shortcutId: "list.rate_0" }),
      ]
    : [];

  const kept = (group: ContextMenuItem[]) => (omit.length === 0 ? group : group.filter((entry) => !omit.includes(entry.id)));
  return { groups: [playGroup, collectionGroup, ratingGroup].map(kept), playNow, playNext, addToQueue, setLiked, rate };
}

export function useTrackActionSet(options: TrackActionOptions): TrackActionSet {
  const mutations = useTrackMutations();
  const showRatings = useSettings().data?.appearance?.showRatings ?? false;
  const t = useTranslator();
  const { ids, count, play, omit } = options;
  return useMemo(() => buildTrackActionSet({ ids, count, play, omit }, { mutations, showRatings, t }), [ids, count, play, omit, mutations, showRatings, t]);
}
