// The playback and queue commands, each through `callCommand`, and the player's event
// subscriptions.
import { appEvents, subscribeEvent } from "./app-events";
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";
import type {
  AudioErrorEvent,
  EngineStateDTO,
  EntryId,
  PlaySource,
  QueuePosition,
  QueueState,
  RepeatMode,
  ShuffleMode,
} from "./wire-types";

export const playerApi = {
  playTrack: (trackId: number) => callCommand<void>(core.playTrack(trackId)),
  togglePlay: () => callCommand<void>(core.togglePlay()),
  pauseTrack: () => callCommand<void>(core.pauseTrack()),
  resumeTrack: () => callCommand<void>(core.resumeTrack()),
  setVolume: (volume: number) => callCommand<void>(core.setVolume(volume)),
  getAudioState: () => callCommand<EngineStateDTO>(core.getAudioState()),
  seekTo: (positionMs: number) => callCommand<void>(core.seekTo(positionMs)),
  playQueue: (trackIds: readonly number[], startIndex: number, source: PlaySource | null = null) =>
    callCommand<void>(core.playQueue(trackIds, startIndex, source)),
  playNextTrack: () => callCommand<void>(core.playNextTrack()),
  playPreviousTrack: () => callCommand<void>(core.playPreviousTrack()),
  jumpToQueueEntry: (entryId: EntryId) => callCommand<void>(core.jumpToQueueEntry(entryId)),
  addToQueue: (trackIds: readonly number[], position: QueuePosition, source: PlaySource | null = null) =>
    callCommand<void>(core.addToQueue(trackIds, position, source)),
  removeFromQueue: (entryIds: readonly EntryId[]) => callCommand<void>(core.removeFromQueue(entryIds)),
  moveInQueue: (entryId: EntryId, toIndex: number) => callCommand<void>(core.moveInQueue(entryId, toIndex)),
  clearQueue: (upcomingOnly: boolean) => callCommand<void>(core.clearQueue(upcomingOnly)),
  shuffleUpcoming: () => callCommand<void>(core.shuffleUpcoming()),
  startRadio: (seedTrackIds: readonly number[], label: string) => callCommand<void>(core.startRadio(seedTrackIds, label)),
  toggleShuffle: () => callCommand<void>(core.toggleShuffle()),
  toggleRepeat: () => callCommand<RepeatMode>(core.toggleRepeat()),
  setShuffleMode: (mode: ShuffleMode) => callCommand<void>(core.setShuffleMode(mode)),
  playSmartShuffle: (mode: ShuffleMode) => callCommand<void>(core.playSmartShuffle(mode)),
  getQueueState: () => callCommand<QueueState>(core.getQueueState()),
  takeRestoreNotice: () => callCommand<number>(core.takeRestoreNotice()),
  onStateChanged: (handler: (state: EngineStateDTO) => void) => subscribeEvent(appEvents.audioStateChanged, handler),
  onQueueChanged: (handler: (queue: QueueState) => void) => subscribeEvent(appEvents.queueChanged, handler),
  onAudioError: (handler: (error: AudioErrorEvent) => void) => subscribeEvent(appEvents.audioError, handler),
};
