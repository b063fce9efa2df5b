// The playlists a search finds: those whose folded name holds the folded, trimmed query. An empty
// query finds none. The Search screen and the palette read the same playlist list.
import { useMemo } from "react";

import { foldText } from "../i18n/fold-text";
import { usePlaylists } from "../collections/playlist-queries";
import type { PlaylistDto } from "../ipc/generated/wire-types";

export function playlistMatches<P extends { name: string }>(playlists: readonly P[], query: string): P[] {
  const words = foldText(query.trim());
  if (words === "") return [];
  return playlists.filter((playlist) => foldText(playlist.name).includes(words));
}

const none: PlaylistDto[] = [];

/** The matching playlists of the page's playlist list (none until it has loaded). */
export function usePlaylistMatches(query: string): PlaylistDto[] {
  const { data } = usePlaylists();
  return useMemo(() => playlistMatches(data ?? none, query), [data, query]);
}
