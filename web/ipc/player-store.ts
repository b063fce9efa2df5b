// The player's state as the page mirrors it from the core: the engine snapshot (taken in
// arrival order), the queue (taken by revision), and the actions that drive them. Transport,
// volume, seek and shuffle mode change at once and are rolled back on failure only while no
// newer update of the same fields has come in since; every failure is presented, none rejects.
// An engine report's position is placed at its own stamp on the page's clock, as far as the
// answers to `get_audio_state` have told how the core's clock maps onto it: so a report is not
// behind by its way to the page, and a position that starts running only once the output has
// played what it held stands still until then. Until then, or for a report with no stamp, it is
// placed at its arrival.
import { createStore, type StoreApi } from "zustand/vanilla";

import { translate } from "../i18n/translate";
import { warning } from "../ui/toast-store";
import { errorText } from "./error-text";
import { createCoreClock, type CoreClock } from "./core-clock";
import { extrapolatedPosition } from "./playback-position";
import { playerApi } from "./player-api";
import { genericErrorKey, presentError } from "./present-error";
import { isOlderRevision } from "./queue-revision";
import type { EngineStateDTO, EntryId, PlaySource, PlaybackStatus, QueueEntryDto, QueuePosition, QueueState, RepeatMode, ShuffleMode } from "./generated/wire-types";

export interface PlayerFields {
  status: PlaybackStatus;
  currentTrackId: number | null;
  positionMs: number;
  durationMs: number;
  volume: number;
  outputDevice: string | null;
  outputLost: boolean;
  /** The monotonic time (`performance.now()`) at which `positionMs` was true. */
  lastUpdatedTime: number;
  /** How many engine reports were taken (`syncState`); a resync of the position is none. */
  engineReports: number;
  entries: QueueEntryDto[];
  currentIndex: number;
  source: PlaySource | null;
  queueRevision: number;
  isShuffled: boolean;
  repeatMode: RepeatMode;
  shuffleMode: ShuffleMode;
}

export interface PlayerActions {
  /** Takes an engine report; `requestedAt` (monotonic ms) when it answers a request sent then. */
  syncState: (state: EngineStateDTO, requestedAt?: number) => void;
  syncQueue: (queue: QueueState) => void;
  /** Corrects the position from a snapshot asked for at `requestedAt` (monotonic ms). */
  resyncPosition: (state: EngineStateDTO, requestedAt: number) => void;
  playTrack: (trackId: number) => Promise<void>;
  playPlaylist: (trackIds: readonly number[], startIndex: number, source?: PlaySource | null) => Promise<void>;
  playNext: () => Promise<void>;
  playPrevious: () => Promise<void>;
  jumpToQueueEntry: (entryId: EntryId) => Promise<void>;
  addToQueue: (trackIds: readonly number[], position: QueuePosition, source?: PlaySource | null) => Promise<void>;
  removeFromQueue: (entryIds: readonly EntryId[]) => Promise<void>;
  moveInQueue: (entryId: EntryId, toIndex: number) => Promise<void>;
  clearQueue: (upcomingOnly: boolean) => Promise<void>;
  shuffleUpcoming: () => Promise<void>;
  toggleRepeat: () => Promise<void>;
  togglePlay: () => Promise<void>;
  setVolume: (volume: number) => Promise<void>;
  seek: (positionMs: number) => Promise<void>;
  setShuffleMode: (mode: ShuffleMode) => Promise<void>;
  toggleShuffle: () => Promise<void>;
  playSmartShuffle: (mode: ShuffleMode) => Promise<void>;
}

export type PlayerState = PlayerFields & PlayerActions;
export type PlayerStore = StoreApi<PlayerState>;

export interface PlayerStoreDeps {
  /** The monotonic clock. */
  now?: () => number;
  api?: typeof playerApi;
  /** The core's clock on `now`'s. */
  coreClock?: CoreClock;
}

export const smartShuffleTitleKey = (mode: ShuffleMode) => `components.playback_settings.modes.${mode}.title`;

export function initialPlayerFields(now: number): PlayerFields {
  return {
    status: "stopped",
    currentTrackId: null,
    positionMs: 0,
    durationMs: 0,
    volume: 1,
    outputDevice: null,
    outputLost: false,
    lastUpdatedTime: now,
    engineReports: 0,
    entries: [],
    currentIndex: -1,
    source: null,
    queueRevision: 0,
    isShuffled: false,
    repeatMode: "none",
    shuffleMode: "standard",
  };
}

export function createPlayerStore({ now = () => performance.now(), api = playerApi, coreClock = createCoreClock() }: PlayerStoreDeps = {}): PlayerStore {
  // Counters of the writes to each group of fields: an optimistic step rolls back only while its
  // own write is still the last one (a clock stamp cannot tell two writes in one tick apart).
  const writes = { transport: 0, volume: 0, shuffle: 0 };
  // When the position was last written: a resync asked for before then is older.
  let positionWrittenAt = Number.NEGATIVE_INFINITY;
  const positionWritten = () => {
    positionWrittenAt = now();
    return positionWrittenAt;
  };
  // The page's time at which a report's position was true, or will start running from.
  const placed = (state: EngineStateDTO, fallback: number) => coreClock.pageTime(state.atMonotonicMs) ?? fallback;

  const presented = async (call: () => Promise<unknown>): Promise<void> => {
    try {
      await call();
    } catch (error) {
      presentError(error, { key: genericErrorKey });
    }
  };

  return createStore<PlayerState>((set, get) => ({
    ...initialPlayerFields(now()),

    syncState: (state, requestedAt) => {
      if (requestedAt !== undefined) coreClock.noteReading(requestedAt, state.atMonotonicMs);
      writes.transport += 1;
      writes.volume += 1;
      const arrived = positionWritten();
      set({
        status: state.status,
        currentTrackId: state.currentTrackId,
        positionMs: state.positionMs,
        durationMs: state.durationMs,
        volume: state.volume ?? 1,
        outputDevice: state.outputDevice ?? null,
        outputLost: state.outputLost ?? false,
        lastUpdatedTime: placed(state, arrived),
        engineReports: get().engineReports + 1,
      });
    },

    syncQueue: (queue) => {
      if (isOlderRevision(get().queueRevision, queue.revision)) return;
      writes.shuffle += 1;
      set({
        queueRevision: queue.revision,
        entries: queue.entries ?? [],
        currentIndex: queue.currentIndex,
        source: queue.source ?? null,
        isShuffled: queue.isShuffle,
        repeatMode: queue.repeatMode,
        shuffleMode: queue.shuffleMode,
      });
    },

    resyncPosition: (state, requestedAt) => {
      coreClock.noteReading(requestedAt, state.atMonotonicMs);
      const held = get();
      if (positionWrittenAt >= requestedAt) return;
      if (held.status !== "playing" || state.status !== "playing") return;
      if (state.currentTrackId !== held.currentTrackId) return;
      writes.transport += 1;
      set({ positionMs: state.positionMs, lastUpdatedTime: placed(state, (requestedAt + now()) / 2) });
    },

    playTrack: (trackId) => presented(() => api.playTrack(trackId)),
    playPlaylist: (trackIds, startIndex, source = null) => presented(() => api.playQueue(trackIds, startIndex, source)),
    playNext: () => presented(() => api.playNextTrack()),
    playPrevious: () => presented(() => api.playPreviousTrack()),
    jumpToQueueEntry: (entryId) => presented(() => api.jumpToQueueEntry(entryId)),
    addToQueue: (trackIds, position, source = null) => presented(() => api.addToQueue(trackIds, position, source)),
    removeFromQueue: (entryIds) => presented(() => api.removeFromQueue(entryIds)),
    moveInQueue: (entryId, toIndex) => presented(() => api.moveInQueue(entryId, toIndex)),
    clearQueue: (upcomingOnly) => presented(() => api.clearQueue(upcomingOnly)),
    shuffleUpcoming: () => presented(() => api.shuffleUpcoming()),
    toggleRepeat: () => presented(() => api.toggleRepeat()),

    togglePlay: async () => {
      const held = get();
      const expected: PlaybackStatus | undefined =
        held.status === "playing" ? "paused" : held.status === "paused" ? "playing" : undefined;
      let rollback: (() => void) | undefined;
      if (expected) {
        const t = positionWritten();
        const previous = { status: held.status, positionMs: held.positionMs, lastUpdatedTime: held.lastUpdatedTime };
        set({ status: expected, positionMs: extrapolatedPosition(held, t), lastUpdatedTime: t });
        const mine = ++writes.transport;
        rollback = () => {
          if (writes.transport === mine) set(previous);
        };
      }
      try {
        await api.togglePlay();
      } catch (error) {
        rollback?.();
        presentError(error, { key: genericErrorKey });
      }
    },

    setVolume: async (volume) => {
      const previous = get().volume;
      set({ volume });
      const mine = ++writes.volume;
      try {
        await api.setVolume(volume);
      } catch (error) {
        if (writes.volume === mine) set({ volume: previous });
        presentError(error, { key: genericErrorKey });
      }
    },

    seek: async (positionMs) => {
      const held = get();
      const previous = { positionMs: held.positionMs, lastUpdatedTime: held.lastUpdatedTime };
      set({ positionMs, lastUpdatedTime: positionWritten() });
      const mine = ++writes.transport;
      try {
        await api.seekTo(positionMs);
      } catch (error) {
        if (writes.transport === mine) set(previous);
        presentError(error, { key: genericErrorKey });
      }
    },

    setShuffleMode: async (mode) => {
      const previous = get().shuffleMode;
      set({ shuffleMode: mode });
      const mine = ++writes.shuffle;
      try {
        await api.setShuffleMode(mode);
      } catch (error) {
        if (writes.shuffle === mine) set({ shuffleMode: previous });
        presentError(error, { key: genericErrorKey });
      }
    },

    toggleShuffle: async () => {
      try {
        await api.toggleShuffle();
      } catch (error) {
        warning(errorText(error, { key: "stores.player_store.shuffle_fallback_warning" }));
      }
    },

    playSmartShuffle: async (mode) => {
      try {
        await api.playSmartShuffle(mode);
      } catch {
        warning(translate("stores.player_store.shuffle_not_found", { mode: translate(smartShuffleTitleKey(mode)) }));
      }
    },
  }));
}

/** The page's one player store. */
export const playerStore = createPlayerStore();
