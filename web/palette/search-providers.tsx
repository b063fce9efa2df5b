// The palette's search sections, registered while the full window is mounted: the recent
// searches for an empty query, the preview's songs, albums and artists, the playlists whose name
// holds the query's words, and "See all results". Every run remembers the query as a recent search.
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useRouter } from "@tanstack/react-router";
import { Disc3, History, ListMusic, Music, Search, User } from "lucide-react";
import { useEffect, useRef } from "react";

import { usePlaylistActions } from "../collections/playlist-actions";
import { playlistListOptions } from "../collections/playlist-queries";
import { translate } from "../i18n/translate";
import { queryKeys } from "../ipc/query-keys";
import { playArtistByName, usePlayAlbumTile } from "../library/play-tiles";
import { playlistMatches } from "../search/playlist-matches";
import { stripSearchTerms } from "../search/search-terms";
import { rememberSearch } from "../search/use-recent-searches";
import { playSearchTracks } from "../search/use-search-playback";
import type { AlbumRowDto, PlaylistDto, Settings } from "../ipc/generated/wire-types";
import { previewAnswer, previewMinLength } from "./preview-items";
import { registerPaletteProvider, type PaletteItem, type PaletteProvider } from "./palette-providers";

const group = (name: string) => `components.command_palette.group_${name}`;
const iconClass = "size-4 text-muted-foreground";

interface SearchActions {
  client: QueryClient;
  openSearch: (query: string) => void;
  playAlbum: (row: AlbumRowDto) => Promise<void>;
  playPlaylist: (row: PlaylistDto) => Promise<void>;
}

const paletteItemLimit = 8;

/** The playlists a palette query lists: its words without the search syntax, folded, in at most 8 names. */
export function palettePlaylists(playlists: readonly PlaylistDto[], query: string): PlaylistDto[] {
  if (Array.from(query).length < previewMinLength) return [];
  return playlistMatches(playlists, stripSearchTerms(query)).slice(0, paletteItemLimit);
}

function searchProviders({ client, openSearch, playAlbum, playPlaylist }: SearchActions): PaletteProvider[] {
  const searchFor = (query: string) => {
    rememberSearch(client, query);
    openSearch(query);
  };
  const playlistItems = async (query: string): Promise<PaletteItem[]> => {
    // The sidebar keeps the list in the cache; it is read only when it is not there.
    const playlists = await client.ensureQueryData({ ...playlistListOptions(), meta: { suppressErrorToast: true } });
    return palettePlaylists(playlists, query).map((playlist) => ({
      id: `playlist:${playlist.id}`,
      label: playlist.name,
      description: translate("components.command_palette.songs_item", { count: playlist.trackCount }),
      icon: <ListMusic className={iconClass} aria-hidden />,
      run: () => {
        rememberSearch(client, query);
        return playPlaylist(playlist);
      },
    }));
  };
  return [
    {
      id: "search-recent",
      groupLabel: group("recent"),
      order: -1,
      getItems: (query) => {
        if (query !== "") return [];
        const recent = client.getQueryData<Settings>(queryKeys.settings())?.general.recentSearches ?? [];
        return recent.map((entry, index): PaletteItem => ({ id: `recent:${index}`, label: entry, icon: <History className={iconClass} aria-hidden />, run: () => searchFor(entry) }));
      },
    },
    {
      id: "search-tracks",
      groupLabel: group("tracks"),
      order: 10,
      getItems: (query, signal) =>
        previewAnswer(client, query, signal, ({ tracks }) => {
          const ids = tracks.map((track) => track.id);
          return tracks.map((track, index) => ({
            id: `track:${track.id}`,
            label: track.title || track.album,
            description: track.artist,
            icon: <Music className={iconClass} aria-hidden />,
            run: () => {
              rememberSearch(client, query);
              return playSearchTracks(ids, index, query);
            },
          }));
        }),
    },
    {
      id: "search-albums",
      groupLabel: group("albums"),
      order: 11,
      getItems: (query, signal) =>
        previewAnswer(client, query, signal, ({ albums }) =>
          albums.map((album) => ({
            id: `album:${album.albumId}`,
            label: album.album || album.artist,
            description: album.artist,
            icon: <Disc3 className={iconClass} aria-hidden />,
            run: () => {
              rememberSearch(client, query);
              return playAlbum(album);
            },
          })),
        ),
    },
    {
      id: "search-artists",
      groupLabel: group("artists"),
      order: 12,
      getItems: (query, signal) =>
        previewAnswer(client, query, signal, ({ artists }) =>
          artists.map((artist) => ({
            id: `artist:${artist.artistId}`,
            label: artist.artist,
            description: translate("components.command_palette.songs_item", { count: artist.trackCount }),
            icon: <User className={iconClass} aria-hidden />,
            run: () => {
              rememberSearch(client, query);
              return playArtistByName(artist, "screens.search.failed_play");
            },
          })),
        ),
    },
    {
      id: "search-playlists",
      groupLabel: group("playlists"),
      order: 13,
      getItems: (query) => {
        // Nothing at once for a short query, so that the list is not busy for it.
        if (Array.from(query).length < previewMinLength) return [];
        return playlistItems(query);
      },
    },
    {
      id: "search-all",
      groupLabel: group("search"),
      order: 100,
      getItems: (query) =>
        query === ""
          ? []
          : [{ id: "search-all", label: translate("components.command_palette.see_all", { query }), icon: <Search className={iconClass} aria-hidden />, run: () => searchFor(query) }],
    },
  ];
}

/** Registers the search sections while mounted. */
export function SearchPaletteProviders() {
  const client = useQueryClient();
  const router = useRouter();
  const playAlbum = usePlayAlbumTile();
  const playlistActions = usePlaylistActions();
  const latest = useRef({ router, playAlbum, playlistActions });
  useEffect(() => {
    latest.current = { router, playAlbum, playlistActions };
  });
  useEffect(() => {
    const providers = searchProviders({
      client,
      openSearch: (query) => void latest.current.router.navigate({ to: "/search", search: { q: query, tab: "all" } }),
      playAlbum: (row) => latest.current.playAlbum(row),
      playPlaylist: (row) => latest.current.playlistActions.play(row),
    });
    const unregister = providers.map(registerPaletteProvider);
    return () => unregister.forEach((stop) => stop());
  }, [client]);
  return null;
}
