// The user's collections: likes, the listening history and the time machine, labels and
// metadata edits.
import type { TrackRowDto } from "./wire-catalog";

export type FavoriteKindDto = "track" | "album" | "artist";

export interface FavoriteCountsDto {
  tracks: number;
  albums: number;
  artists: number;
}

export interface HistoryCursorDto {
  startedAt: number;
  eventId: number;
}

export interface HistoryPageArgs {
  sinceMs: number | null;
  untilMs: number | null;
  text: string | null;
  after: HistoryCursorDto | null;
  limit: number;
}

export interface HistoryEventDto {
  eventId: number;
  trackId: number;
  startedAt: number;
  playedMs: number;
  completed: boolean;
  skipped: boolean;
  counted: boolean;
  sourceKind: string | null;
  sourceId: number | null;
}

export interface HistoryPageDto {
  events: HistoryEventDto[];
  tracks: TrackRowDto[];
  next: HistoryCursorDto | null;
}

export interface TimeMachineArgs {
  fromMs: number | null;
  toMs: number | null;
}

export interface TimeMachineDayDto {
  day: number;
  plays: number;
  listenMs: number;
}

export interface TimeMachineTrackDto {
  track: TrackRowDto;
  plays: number;
  listenMs: number;
}

export interface TimeMachineArtistDto {
  artistId: number;
  name: string;
  plays: number;
  listenMs: number;
}

export interface TimeMachineAlbumDto {
  albumId: number;
  title: string;
  albumArtist: string;
  coverHash: string | null;
  plays: number;
  listenMs: number;
}

export interface TimeMachineGenreDto {
  genreId: number;
  name: string;
  plays: number;
  listenMs: number;
}

export interface TimeMachineDiscoveryDto {
  track: TrackRowDto;
  firstPlayedAt: number;
}

export interface TimeMachineReportDto {
  plays: number;
  listenMs: number;
  uniqueTracks: number;
  uniqueArtists: number;
  uniqueAlbums: number;
  activeDays: number;
  longestStreak: number;
  currentStreak: number;
  /** 168 counts: weekday × 24 + hour, Monday first. */
  heatmap: number[];
  days: TimeMachineDayDto[];
  topTracks: TimeMachineTrackDto[];
  topArtists: TimeMachineArtistDto[];
  topAlbums: TimeMachineAlbumDto[];
  topGenres: TimeMachineGenreDto[];
  discovered: number;
  discoveries: TimeMachineDiscoveryDto[];
}

export type LabelColor = "gray" | "red" | "orange" | "amber" | "green" | "teal" | "blue" | "violet" | "pink";

export interface LabelDto {
  id: number;
  name: string;
  color: LabelColor;
  trackCount: number;
  albumCount: number;
}

export type LabelTargetDto = "track" | "album";

export interface LabelUsageDto {
  labelId: number;
  count: number;
}

export type MetadataFieldDto = "title" | "artists" | "album" | "albumArtist" | "year" | "genres" | "trackNo" | "discNo" | "compilation";

export type MetadataValueDto =
  | { kind: "text"; value: string }
  | { kind: "list"; value: string[] }
  | { kind: "number"; value: number | null }
  | { kind: "flag"; value: boolean };

export interface MetadataEditDto {
  field: MetadataFieldDto;
  value: MetadataValueDto;
}

export interface MetadataFieldStateDto {
  field: MetadataFieldDto;
  /** Absent or null both mean the selected tracks differ ("mixed"). */
  value?: MetadataValueDto | null;
  tagValue: MetadataValueDto | null;
  overridden: number;
}
