// Stand-ins for the listening history and the time machine, which the core's registry holds as
// placeholders (any JSON value): the page reads them in these shapes until those records are
// declared in the core. `LabelColor` is the page's own list of the colour
// names the core accepts (the core sends a label's colour as text).
import type { TrackRowDto } from "./generated/wire-types";

export interface HistoryCursorDto {
  startedAt: number;
  eventId: number;
}

// Hand-written until the history records land in the core.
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

// Hand-written until the history records land in the core.
export interface HistoryPageDto {
  events: HistoryEventDto[];
  tracks: TrackRowDto[];
  next: HistoryCursorDto | null;
}

// Hand-written until the time machine records land in the core.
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

// Hand-written until the time machine records land in the core.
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
