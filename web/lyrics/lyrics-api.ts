// The lyrics commands the views send, each with the argument keys the core reads.
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { LyricsSource, UserLyricsLine } from "../ipc/generated/wire-types";

export const lyricsApi = {
  /** The best stored text of a track (the core picks it), parsed, with its alternatives. */
  get: (trackId: number) => callCommand(core.lyricsGet(trackId, null)),
  setOffset: (trackId: number, source: LyricsSource, offsetMs: number) => callCommand(core.lyricsSetOffset(trackId, source, offsetMs)),
  onlineFetch: (trackId: number) => callCommand(core.lyricsOnlineFetch(trackId)),
  onlineRemove: (trackId: number) => callCommand(core.lyricsOnlineRemove(trackId)),
  search: (query: string) => callCommand(core.lyricsSearch(query, null)),
  /** Asks the user for a file; false when the dialog was cancelled. */
  importFile: (trackId: number) => callCommand(core.lyricsImport(trackId)),
  saveUser: (trackId: number, lines: readonly UserLyricsLine[]) => callCommand(core.lyricsSaveUser(trackId, lines)),
  /** Whether the track had lyrics of the user's own. */
  deleteUser: (trackId: number) => callCommand(core.lyricsDeleteUser(trackId)),
  /** Asks where to save the text the views show; false when the dialog was cancelled. */
  exportFile: (trackId: number) => callCommand(core.lyricsExport(trackId, null)),
  /** Null title or artist: the song's own. */
  onlineSearch: (trackId: number, title: string | null, artist: string | null) => callCommand(core.lyricsOnlineSearch(trackId, title, artist)),
  /** False when the record is gone or holds no lyrics. */
  onlineApply: (trackId: number, lrclibId: number) => callCommand(core.lyricsOnlineApply(trackId, lrclibId)),
};
