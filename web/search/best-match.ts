// The best match of a search: a pure function of the query and the preview's songs, albums and
// artists (and the matching playlists). Names and the query compare through the page's text fold,
// so accents and capitals do not matter.
import { foldText } from "../i18n/fold-text";
import { stripSearchTerms } from "./search-terms";
import type { AlbumRowDto, ArtistRowDto, TrackRowDto } from "../ipc/generated/wire-types";

export interface NamedPlaylist {
  name: string;
}

export interface BestMatchCandidates<P extends NamedPlaylist = NamedPlaylist> {
  tracks: readonly TrackRowDto[];
  albums: readonly AlbumRowDto[];
  artists: readonly ArtistRowDto[];
  playlists: readonly P[];
}

export type BestMatch<P extends NamedPlaylist = NamedPlaylist> =
  | { kind: "track"; track: TrackRowDto; index: number }
  | { kind: "album"; album: AlbumRowDto }
  | { kind: "artist"; artist: ArtistRowDto }
  | { kind: "playlist"; playlist: P };

type Test = (name: string) => boolean;

function trackAt(tracks: readonly TrackRowDto[], index: number): BestMatch<never> | null {
  const track = tracks[index];
  return track ? { kind: "track", track, index } : null;
}

function findIndex<R>(rows: readonly R[], nameOf: (row: R) => string, test: Test): number {
  return rows.findIndex((row) => test(foldText(nameOf(row))));
}

function first<R, P extends NamedPlaylist>(rows: readonly R[], nameOf: (row: R) => string, test: Test, make: (row: R) => BestMatch<P>): BestMatch<P> | null {
  const index = findIndex(rows, nameOf, test);
  return index < 0 ? null : make(rows[index]!);
}

export function bestMatch<P extends NamedPlaylist>(query: string, found: BestMatchCandidates<P>): BestMatch<P> | null {
  const words = foldText(stripSearchTerms(query));
  const artist = (row: ArtistRowDto): BestMatch<P> => ({ kind: "artist", artist: row });
  const album = (row: AlbumRowDto): BestMatch<P> => ({ kind: "album", album: row });
  const playlist = (row: P): BestMatch<P> => ({ kind: "playlist", playlist: row });
  const titleOf = (row: TrackRowDto) => row.title;
  if (words !== "") {
    const exact: Test = (name) => name === words;
    const exactMatch =
      first(found.artists, (row) => row.artist, exact, artist) ??
      first(found.albums, (row) => row.album, exact, album) ??
      first(found.playlists, (row) => row.name, exact, playlist) ??
      trackAt(found.tracks, findIndex(found.tracks, titleOf, exact));
    if (exactMatch) return exactMatch;
    // Playlists are not tried by prefix: a song is the better guess.
    const prefix: Test = (name) => name.startsWith(words);
    const prefixMatch =
      first(found.artists, (row) => row.artist, prefix, artist) ??
      first(found.albums, (row) => row.album, prefix, album) ??
      trackAt(found.tracks, findIndex(found.tracks, titleOf, prefix));
    if (prefixMatch) return prefixMatch;
  }
  if (found.tracks.length > 0) return trackAt(found.tracks, 0);
  if (found.albums.length > 0) return album(found.albums[0]!);
  if (found.artists.length > 0) return artist(found.artists[0]!);
  if (found.playlists.length > 0) return playlist(found.playlists[0]!);
  return null;
}
