// A generated catalogue of albums and artists beside the generated tracks: `albumCount` albums
// made from their index, album n holding the ten tracks n·10−9 … n·10 of the track library, and
// `artistCount` artists, artist m owning the albums whose index leaves m over by the count. The
// list commands sort on a few keys and match plain text; the album, artist and Home pages are
// answered from it (an id outside the catalogue is not found). Scenario changes to single albums
// sit in `albums`, and to single album or artist pages in `albumPages` and `artistPages`; the
// likes of albums and artists are kept by id; the genre and year lists are the scenario's own
// rows, and an artist's details by name are those of the generated artist of that name.
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";
import { generatedTrackRow } from "./track-library";
import { commandError } from "./command-error";
import { fakePlaylistDto } from "./playlists";
import type { AlbumPageDetailDto, AlbumRowDto, ArtistDetail, ArtistPageDetailDto, ArtistRowDto, GenreRowDto, HomeContextDto, HomeSectionsDto, Track, TrackRowDto, YearRowDto } from "../../ipc/generated/wire-types";

export interface FakeCatalogue {
  albumCount: number;
  artistCount: number;
  /** Changes to the rows of single albums, by id. */
  albums: Record<number, Partial<AlbumRowDto>>;
  /** Albums whose every track is unavailable. */
  unavailableAlbums: number[];
  /** What `genres_list` answers. */
  genres: GenreRowDto[];
  /** What `years_list` answers. */
  years: YearRowDto[];
  /** Changes to the answers of single album and artist pages, by id. */
  albumPages: Record<number, Partial<AlbumPageDetailDto>>;
  artistPages: Record<number, Partial<ArtistPageDetailDto>>;
  /** Liked albums and artists, by id. */
  likedAlbums: Record<number, boolean>;
  likedArtists: Record<number, boolean>;
  /** When each album and artist was liked (a larger stamp is newer); the liked lists' order. */
  likedAlbumsAt: Record<number, number>;
  likedArtistsAt: Record<number, number>;
  /** Home's "Continue listening", newest first: generated albums and artists, stored playlists. */
  continueListening: { kind: "album" | "artist" | "playlist"; id: number }[];
}

export function emptyCatalogue(): FakeCatalogue {
  return { albumCount: 0, artistCount: 0, albums: {}, unavailableAlbums: [], genres: [], years: [], albumPages: {}, artistPages: {}, likedAlbums: {}, likedArtists: {}, likedAlbumsAt: {}, likedArtistsAt: {}, continueListening: [] };
}

export const tracksPerAlbum = 10;
const pad = (n: number, width: number) => String(n).padStart(width, "0");

const artistOf = (c: FakeCatalogue, albumId: number) => ((albumId - 1) % Math.max(1, c.artistCount)) + 1;

function albumTrackIds(albumId: number): number[] {
  return Array.from({ length: tracksPerAlbum }, (_, i) => (albumId - 1) * tracksPerAlbum + i + 1);
}

/** The row of album `id` (1-based), in the core's wire form. */
export function generatedAlbumRow(s: FakeState, id: number): AlbumRowDto {
  const c = s.catalogue;
  const artistId = artistOf(c, id);
  const durationMs = albumTrackIds(id).reduce((sum, track) => sum + generatedTrackRow(s.trackLibrary, track).durationMs, 0);
  return {
    albumId: id,
    album: `Album ${pad(id, 5)}`,
    artist: `Artist ${pad(artistId, 4)}`,
    artistId,
    coverHash: "",
    year: 1960 + (id % 60),
    trackCount: tracksPerAlbum,
    durationMs,
    ...c.albums[id],
  };
}

export function generatedArtistRow(s: FakeState, id: number): ArtistRowDto {
  const albumCount = Math.floor((s.catalogue.albumCount - id) / Math.max(1, s.catalogue.artistCount)) + 1;
  return {
    artistId: id,
    artist: `Artist ${pad(id, 4)}`,
    coverHash: "",
    trackCount: albumCount * tracksPerAlbum,
    albumCount,
    appearsOnCount: 0,
    durationMs: albumCount * tracksPerAlbum * 180_000,
  };
}

function albumTracks(s: FakeState, album: AlbumRowDto): TrackRowDto[] {
  const unavailable = s.catalogue.unavailableAlbums.includes(album.albumId);
  return albumTrackIds(album.albumId).map((id) => ({
    ...generatedTrackRow(s.trackLibrary, id),
    album: album.album,
    albumArtist: album.artist,
    unavailable,
  }));
}

interface ListArgs {
  text?: string | null;
  liked?: boolean;
  sort: string;
  dir: "asc" | "desc";
  offset: number;
  limit: number;
}

interface LikedOf {
  liked: Record<number, boolean>;
  likedAt: Record<number, number>;
}

function listed<R>(
  count: number,
  make: (id: number) => R,
  args: ListArgs,
  textOf: (row: R) => string,
  compare: ((a: R, b: R) => number) | null,
  likes: LikedOf,
): { rows: R[]; total: number } {
  const text = args.text?.trim().toLowerCase() || null;
  let ids = Array.from({ length: count }, (_, i) => i + 1);
  if (args.liked) ids = ids.filter((id) => likes.liked[id] === true);
  // Oldest like first (then by id), reversed below for "desc".
  if (args.sort === "likedAt") ids.sort((a, b) => (likes.likedAt[a] ?? 0) - (likes.likedAt[b] ?? 0) || a - b);
  let rows = ids.map(make);
  if (text !== null) rows = rows.filter((row) => textOf(row).toLowerCase().includes(text));
  if (compare && args.sort !== "likedAt") rows.sort(compare);
  if (args.dir === "desc") rows.reverse();
  return { rows: rows.slice(args.offset, args.offset + args.limit), total: rows.length };
}

const albumOrder: Record<string, ((a: AlbumRowDto, b: AlbumRowDto) => number) | null> = {
  artist: (a, b) => a.artist.localeCompare(b.artist) || a.album.localeCompare(b.album),
  title: (a, b) => a.album.localeCompare(b.album),
  year: (a, b) => (a.year ?? 0) - (b.year ?? 0) || a.albumId - b.albumId,
  // Added: in the order the albums were made.
  added: null,
};

export const catalogueHandlers: CommandHandlers = {
  albums_page: (s, { args }) =>
    listed(s.catalogue.albumCount, (id) => generatedAlbumRow(s, id), args, (row) => `${row.album} ${row.artist}`, albumOrder[args.sort] ?? null, {
      liked: s.catalogue.likedAlbums,
      likedAt: s.catalogue.likedAlbumsAt,
    }),
  artists_page: (s, { args }) =>
    listed(
      s.catalogue.artistCount,
      (id) => generatedArtistRow(s, id),
      args,
      (row) => row.artist,
      args.sort === "tracks" ? (a, b) => a.trackCount - b.trackCount : (a, b) => a.artist.localeCompare(b.artist),
      { liked: s.catalogue.likedArtists, likedAt: s.catalogue.likedArtistsAt },
    ),
  album_page: (s, { albumId }) => {
    const changes = s.catalogue.albumPages[albumId];
    if (!changes && (albumId < 1 || albumId > s.catalogue.albumCount)) throw commandError("ALBUM_NOT_FOUND", `no album ${albumId}`);
    const album = generatedAlbumRow(s, albumId);
    return {
      album,
      liked: s.catalogue.likedAlbums[albumId] ?? false,
      playCount: 0,
      maxSampleRateHz: 44_100,
      maxBitDepth: 16,
      lossless: true,
      hiRes: false,
      tracks: albumTracks(s, album),
      truncated: false,
      moreByArtist: [],
      ...changes,
    };
  },
  artist_page: (s, { artistId }) => {
    const c = s.catalogue;
    const changes = c.artistPages[artistId];
    if (!changes && (artistId < 1 || artistId > c.artistCount)) throw commandError("ARTIST_NOT_FOUND", `no artist ${artistId}`);
    const albums: AlbumRowDto[] = [];
    for (let id = artistId; id <= c.albumCount; id += Math.max(1, c.artistCount)) albums.push(generatedAlbumRow(s, id));
    return {
      artist: generatedArtistRow(s, artistId),
      liked: c.likedArtists[artistId] ?? false,
      playCount: 0,
      topTracks: [],
      albums,
      appearsOn: [],
      trackIds: albums.flatMap((album) => (c.unavailableAlbums.includes(album.albumId) ? [] : albumTrackIds(album.albumId))),
      idsTruncated: false,
      ...changes,
    };
  },
  home_sections: (s): HomeSectionsDto => {
    const newest = Array.from({ length: Math.min(12, s.catalogue.albumCount) }, (_, i) => generatedAlbumRow(s, s.catalogue.albumCount - i));
    let durationMs = 0;
    for (let id = 1; id <= s.trackLibrary.count; id++) durationMs += generatedTrackRow(s.trackLibrary, id).durationMs;
    return {
      continueListening: s.catalogue.continueListening.map(({ kind, id }): HomeContextDto => {
        if (kind === "album") return { kind, ...generatedAlbumRow(s, id) };
        if (kind === "artist") return { kind, ...generatedArtistRow(s, id) };
        return { kind, ...fakePlaylistDto(s, id) };
      }),
      recentlyAdded: newest,
      favorites: [],
      rediscover: [],
      onThisDay: [],
      stats: {
        trackCount: s.trackLibrary.count,
        albumCount: s.catalogue.albumCount,
        artistCount: s.catalogue.artistCount,
        durationMs,
        rootCount: s.libraryFolders.roots.length,
        likedTracks: 0,
      },
    };
  },
  play_smart_shuffle: () => null,
  genres_list: (s) => s.catalogue.genres,
  years_list: (s) => s.catalogue.years,
  get_artist_detail: (s, { artist }): ArtistDetail => {
    const c = s.catalogue;
    const id = Array.from({ length: c.artistCount }, (_, i) => i + 1).find((each) => generatedArtistRow(s, each).artist === artist);
    if (id === undefined) throw commandError("ARTIST_NOT_FOUND", `no artist named ${artist}`);
    const page = catalogueHandlers.artist_page!(s, { artistId: id });
    const tracks = page.trackIds.map((track): Track => {
      const row = generatedTrackRow(s.trackLibrary, track);
      return {
        id: row.id,
        path: `/music/${row.id}.flac`,
        title: row.title,
        artist,
        album: row.album,
        albumArtist: null,
        composer: null,
        genre: row.genre,
        year: row.year,
        trackNum: row.trackNum,
        trackTotal: row.trackTotal,
        discNum: row.discNum,
        discTotal: null,
        comment: null,
        durationMs: row.durationMs,
        coverHash: "",
        createdAt: null,
      };
    });
    return { artist, coverHash: "", trackCount: tracks.length, albums: [], tracks };
  },
};
