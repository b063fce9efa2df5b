// The playback and queue commands, each through `callCommand`, and the player's event
// subscriptions.
import { appEvents, subscribeEvent } from "./app-events";
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";
import type { AudioPlaybackError, EngineStateDTO, EntryId, PlaySource, QueuePosition, QueueState, ShuffleMode } from "./generated/wire-types";

export const playerApi = {
  playTrack: (trackId: number) => callCommand(core.playTrack(trackId)),
  togglePlay: () => callCommand(core.togglePlay()),
  pauseTrack: () => callCommand(core.pauseTrack()),
  resumeTrack: () => callCommand(core.resumeTrack()),
  setVolume: (volume: number) => callCommand(core.setVolume(volume)),
  getAudioState: () => callCommand(core.getAudioState()),
  seekTo: (positionMs: number) => callCommand(core.seekTo(positionMs)),
  playQueue: (trackIds: readonly number[], startIndex: number, source: PlaySource | null = null) =>
    callCommand(core.playQueue(trackIds, startIndex, source)),
  playNextTrack: () => callCommand(core.playNextTrack()),
  playPreviousTrack: () => callCommand(core.playPreviousTrack()),
  jumpToQueueEntry: (entryId: EntryId) => callCommand(core.jumpToQueueEntry(entryId)),
  addToQueue: (trackIds: readonly number[], position: QueuePosition, source: PlaySource | null = null) =>
    callCommand(core.addToQueue(trackIds, position, source)),
  removeFromQueue: (entryIds: readonly EntryId[]) => callCommand(core.removeFromQueue(entryIds)),
  moveInQueue: (entryId: EntryId, toIndex: number) => callCommand(core.moveInQueue(entryId, toIndex)),
  clearQueue: (upcomingOnly: boolean) => callCommand(core.clearQueue(upcomingOnly)),
  shuffleUpcoming: () => callCommand(core.shuffleUpcoming()),
  startRadio: (seedTrackIds: readonly number[], label: string) => callCommand(core.startRadio(seedTrackIds, label)),
  toggleShuffle: () => callCommand(core.toggleShuffle()),
  toggleRepeat: () => callCommand(core.toggleRepeat()),
  setShuffleMode: (mode: ShuffleMode) => callCommand(core.setShuffleMode(mode)),
  playSmartShuffle: (mode: ShuffleMode) => callCommand(core.playSmartShuffle(mode)),
  getQueueState: () => callCommand(core.getQueueState()),
  takeRestoreNotice: () => callCommand(core.takeRestoreNotice()),
  onStateChanged: (handler: (state: EngineStateDTO) => void) => subscribeEvent(appEvents.audioStateChanged, handler),
  onQueueChanged: (handler: (queue: QueueState) => void) => subscribeEvent(appEvents.queueChanged, handler),
  onAudioError: (handler: (error: AudioPlaybackError) => void) => subscribeEvent(appEvents.audioError, handler),
};
