// The catalogue's records: track rows and the full track, the list requests, albums, artists,
// genres, years, search and Home.

export interface TrackRowDto {
  id: number;
  title: string;
  artist: string;
  album: string;
  albumArtist: string | null;
  genre: string | null;
  year: number | null;
  trackNum: number | null;
  trackTotal: number | null;
  discNum: number | null;
  durationMs: number;
  coverHash: string | null;
  codec: string | null;
  lossless: boolean;
  liked: boolean;
  /** Half stars 1 to 10; null when unrated. */
  rating: number | null;
  addedAt: number;
  unavailable: boolean;
}

export interface Track {
  id: number;
  path: string;
  title: string;
  artist: string;
  album: string;
  albumArtist: string | null;
  composer: string | null;
  genre: string | null;
  year: number | null;
  trackNum: number | null;
  trackTotal: number | null;
  discNum: number | null;
  discTotal: number | null;
  comment: string | null;
  durationMs: number;
  coverHash: string | null;
}

export type TrackSortDto = "artist" | "album" | "title" | "year" | "duration" | "added" | "rating" | "relevance";
export type SortDirDto = "asc" | "desc";
export type MissingFilterDto = "hide" | "only" | "include";

export interface FolderScopeDto {
  relPath: string;
  recursive: boolean;
}

export interface TrackFilterDto {
  text: string | null;
  rootId: number | null;
  folder: FolderScopeDto | null;
  genre: string | null;
  yearMin: number | null;
  yearMax: number | null;
  liked: boolean;
  lossless: boolean;
  ratingMin: number | null;
  labelIds: number[];
  missing: MissingFilterDto;
}

export interface TrackPageArgs {
  filter: TrackFilterDto;
  sort: TrackSortDto;
  dir: SortDirDto;
  offset: number;
  limit: number;
}

export interface TrackPageDto {
  rows: TrackRowDto[];
  total: number;
}

export interface AlbumRowDto {
  albumId: number;
  album: string;
  artist: string;
  artistId: number;
  coverHash: string | null;
  year: number | null;
  trackCount: number;
  durationMs: number;
}

export type AlbumSortDto = "artist" | "title" | "year" | "added" | "plays" | "likedAt";

export interface AlbumPageArgs {
  text: string | null;
  sort: AlbumSortDto;
  dir: SortDirDto;
  offset: number;
  limit: number;
  liked: boolean;
  genre: string | null;
  yearMin: number | null;
  yearMax: number | null;
}

export interface AlbumPageDto {
  rows: AlbumRowDto[];
  total: number;
}

export interface AlbumPageDetailDto {
  album: AlbumRowDto;
  liked: boolean;
  playCount: number;
  maxSampleRateHz: number | null;
  maxBitDepth: number | null;
  lossless: boolean;
  hiRes: boolean;
  tracks: TrackRowDto[];
  truncated: boolean;
  moreByArtist: AlbumRowDto[];
}

export interface ArtistRowDto {
  artistId: number;
  artist: string;
  coverHash: string | null;
  trackCount: number;
  albumCount: number;
  appearsOnCount: number;
  durationMs: number;
}

export type ArtistSortDto = "name" | "tracks" | "likedAt";

export interface ArtistPageArgs {
  text: string | null;
  sort: ArtistSortDto;
  dir: SortDirDto;
  offset: number;
  limit: number;
  liked: boolean;
  genre: string | null;
}

export interface ArtistPageDto {
  rows: ArtistRowDto[];
  total: number;
}

export interface ArtistTopTrackDto {
  track: TrackRowDto;
  plays: number;
}

export interface ArtistPageDetailDto {
  artist: ArtistRowDto;
  liked: boolean;
  playCount: number;
  topTracks: ArtistTopTrackDto[];
  albums: AlbumRowDto[];
  appearsOn: AlbumRowDto[];
  trackIds: number[];
  idsTruncated: boolean;
}

export interface AlbumSummary {
  album: string;
  artist: string;
  coverHash: string | null;
  trackCount: number;
}

export interface ArtistSummary {
  artist: string;
  coverHash: string | null;
  trackCount: number;
  albumCount: number;
}

export interface ArtistDetail {
  artist: string;
  coverHash: string | null;
  trackCount: number;
  albums: AlbumSummary[];
  tracks: Track[];
}

export interface GenreRowDto {
  genreId: number;
  genre: string;
  trackCount: number;
  albumCount: number;
  durationMs: number;
  coverHashes: string[];
}

export interface YearRowDto {
  year: number;
  trackCount: number;
  albumCount: number;
  durationMs: number;
}

export type BestMatch = { type: "track"; track: Track } | { type: "album"; album: AlbumSummary } | { type: "artist"; artist: ArtistSummary };

export interface SearchResults {
  query: string;
  /** Left out when nothing matches best. */
  bestMatch?: BestMatch;
  tracks: Track[];
  albums: AlbumSummary[];
  artists: ArtistSummary[];
}

export interface CoverAccentDto {
  light: string;
  dark: string;
}

export type HomeContextDto =
  | { kind: "album"; album: AlbumRowDto }
  | { kind: "artist"; artist: ArtistRowDto }
  | { kind: "playlist"; playlist: Record<string, unknown> };

export interface HomeStatsDto {
  trackCount: number;
  albumCount: number;
  artistCount: number;
  durationMs: number;
  rootCount: number;
  likedTracks: number;
}

export interface HomeSectionsDto {
  continueListening: HomeContextDto[];
  recentlyAdded: AlbumRowDto[];
  favorites: AlbumRowDto[];
  rediscover: AlbumRowDto[];
  onThisDay: AlbumRowDto[];
  stats: HomeStatsDto;
}

export interface ReplayGainDto {
  trackGainDb: number | null;
  trackPeak: number | null;
  albumGainDb: number | null;
  albumPeak: number | null;
}

export interface TrackTechnicalDto {
  container: string | null;
  codec: string | null;
  bitrateKbps: number | null;
  sampleRateHz: number | null;
  bitDepth: number | null;
  channels: number | null;
  sizeBytes: number | null;
  replayGain: ReplayGainDto;
}

export interface TrackStatsDto {
  playCount: number;
  skipCount: number;
  totalPlayedMs: number;
  firstPlayedAt: number | null;
  lastPlayedAt: number | null;
}

export interface TrackDetailsDto {
  id: number;
  title: string;
  artist: string;
  album: string;
  albumArtist: string | null;
  composer: string | null;
  genre: string | null;
  year: number | null;
  dateText: string | null;
  trackNum: number | null;
  trackTotal: number | null;
  discNum: number | null;
  discTotal: number | null;
  bpm: number | null;
  compilation: boolean;
  isrc: string | null;
  comment: string | null;
  durationMs: number;
  coverHash: string | null;
  addedAt: number;
  path: string;
  unavailable: boolean;
  technical: TrackTechnicalDto;
  stats: TrackStatsDto;
  lyricsSources: string[];
  hasMusicbrainzId: boolean;
}
