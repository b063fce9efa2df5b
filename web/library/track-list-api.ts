// The two list commands behind every track list.
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { TrackPageArgs } from "../ipc/generated/wire-types";

export const trackListApi = {
  page: (args: TrackPageArgs) => callCommand(core.tracksPage(args)),
  ids: (args: TrackPageArgs) => callCommand(core.tracksIds(args)),
};

export type FetchTrackIds = (args: TrackPageArgs) => Promise<number[]>;
