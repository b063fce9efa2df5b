// The lyrics commands the views send, each with the argument keys the core reads.
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { LyricsSource } from "../ipc/generated/wire-types";

export const lyricsApi = {
  /** The best stored text of a track (the core picks it), parsed, with its alternatives. */
  get: (trackId: number) => callCommand(core.lyricsGet(trackId, null)),
  setOffset: (trackId: number, source: LyricsSource, offsetMs: number) => callCommand(core.lyricsSetOffset(trackId, source, offsetMs)),
  onlineFetch: (trackId: number) => callCommand(core.lyricsOnlineFetch(trackId)),
  onlineRemove: (trackId: number) => callCommand(core.lyricsOnlineRemove(trackId)),
  search: (query: string) => callCommand(core.lyricsSearch(query, null)),
  /** Asks the user for a file; false when the dialog was cancelled. */
  importFile: (trackId: number) => callCommand(core.lyricsImport(trackId)),
};
