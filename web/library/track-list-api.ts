// The two list commands behind every track list.
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { TrackPageArgs, TrackPageDto } from "../ipc/wire-catalog";

export const trackListApi = {
  page: (args: TrackPageArgs) => callCommand<TrackPageDto>(core.tracksPage(args)),
  ids: (args: TrackPageArgs) => callCommand<number[]>(core.tracksIds(args)),
};

export type FetchTrackIds = (args: TrackPageArgs) => Promise<number[]>;
