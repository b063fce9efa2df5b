// The listening history as the fake core keeps it: a list of plays of generated tracks, and
// `time_machine_report` built from the plays in the asked range as the core builds it (in the
// page's local time: days as local calendar dates counted as UTC days, the clock Monday first).
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";
import { generatedTrackRow } from "./track-library";
import type { TimeMachineReportDto } from "../../ipc/generated/wire-types";

export interface FakePlay {
  /** The play's id (default: its place in the list, from 1). */
  eventId?: number;
  trackId: number;
  startedAt: number;
  playedMs: number;
  /** Whether it counts as a play in the statistics (default true). */
  counted?: boolean;
  /** Whether it ran to the end, or was skipped (both false by default). */
  completed?: boolean;
  skipped?: boolean;
  /** Where it was played from (none by default). */
  sourceKind?: string | null;
  sourceId?: number | null;
}

export interface FakeHistory {
  plays: FakePlay[];
  /** How many rows each top list and the discoveries hold at most. */
  listLimit: number;
}

export function emptyHistory(): FakeHistory {
  return { plays: [], listLimit: 10 };
}

const dayOf = (ms: number) => {
  const date = new Date(ms);
  return Math.round(Date.UTC(date.getFullYear(), date.getMonth(), date.getDate()) / 86_400_000);
};

function streaks(days: number[], today: number): { longest: number; current: number } {
  let longest = 0;
  let run = 0;
  for (let i = 0; i < days.length; i++) {
    run = i > 0 && days[i] === days[i - 1]! + 1 ? run + 1 : 1;
    longest = Math.max(longest, run);
  }
  const last = days.at(-1);
  const current = last !== undefined && (last === today || last === today - 1) ? run : 0;
  return { longest, current };
}

interface Tally {
  plays: number;
  listenMs: number;
}

function top<K, V>(tallies: Map<K, Tally & V>, limit: number): (Tally & V)[] {
  return [...tallies.values()].sort((a, b) => b.plays - a.plays || b.listenMs - a.listenMs).slice(0, limit);
}

function add<K, V>(tallies: Map<K, Tally & V>, key: K, make: () => V, play: FakePlay, counted: boolean) {
  let entry = tallies.get(key);
  if (!entry) {
    entry = { plays: 0, listenMs: 0, ...make() } as Tally & V;
    tallies.set(key, entry);
  }
  if (counted) entry.plays += 1;
  entry.listenMs += play.playedMs;
}

export function timeMachineReport(s: FakeState, fromMs: number | null, toMs: number | null, now = Date.now()): TimeMachineReportDto {
  const library = s.trackLibrary;
  const inRange = s.history.plays.filter((play) => (fromMs === null || play.startedAt >= fromMs) && (toMs === null || play.startedAt < toMs));
  const heatmap = new Array<number>(168).fill(0);
  const days = new Map<number, Tally>();
  const tracks = new Map<number, Tally & { id: number }>();
  const artists = new Map<string, Tally & { artistId: number; name: string }>();
  const albums = new Map<string, Tally & { albumId: number; title: string; albumArtist: string; coverHash: string }>();
  const genres = new Map<string, Tally & { genreId: number; name: string }>();
  let plays = 0;
  let listenMs = 0;
  for (const play of inRange) {
    const counted = play.counted ?? true;
    const row = generatedTrackRow(library, play.trackId);
    const n = Math.abs(play.trackId);
    listenMs += play.playedMs;
    const day = days.get(dayOf(play.startedAt)) ?? { plays: 0, listenMs: 0 };
    day.listenMs += play.playedMs;
    if (counted) {
      plays += 1;
      day.plays += 1;
      const at = new Date(play.startedAt);
      heatmap[((at.getDay() + 6) % 7) * 24 + at.getHours()]! += 1;
    }
    days.set(dayOf(play.startedAt), day);
    add(tracks, row.id, () => ({ id: row.id }), play, counted);
    add(artists, row.artist, () => ({ artistId: (n % 97) + 1, name: row.artist }), play, counted);
    add(albums, row.album, () => ({ albumId: (n % 301) + 1, title: row.album, albumArtist: row.artist, coverHash: "" }), play, counted);
    add(genres, row.genre, () => ({ genreId: ["Rock", "Jazz", "Folk", "Pop"].indexOf(row.genre) + 1, name: row.genre }), play, counted);
  }
  const dayList = [...days.entries()].sort(([a], [b]) => a - b).map(([day, tally]) => ({ day, ...tally }));
  const activeDays = dayList.map((entry) => entry.day);
  const { longest, current } = streaks(activeDays, dayOf(now));
  // A track's first play ever, and the tracks whose first play falls in the range.
  const firstPlays = new Map<number, number>();
  for (const play of s.history.plays) firstPlays.set(play.trackId, Math.min(firstPlays.get(play.trackId) ?? Infinity, play.startedAt));
  const discovered = [...firstPlays.entries()].filter(([, at]) => (fromMs === null || at >= fromMs) && (toMs === null || at < toMs)).sort(([, a], [, b]) => b - a);
  const limit = s.history.listLimit;
  return {
    plays,
    listenMs,
    uniqueTracks: tracks.size,
    uniqueArtists: artists.size,
    uniqueAlbums: albums.size,
    activeDays: activeDays.length,
    longestStreak: longest,
    currentStreak: current,
    heatmap,
    days: dayList,
    topTracks: top(tracks, limit).map(({ id, plays: count, listenMs: ms }) => ({ track: generatedTrackRow(library, id), plays: count, listenMs: ms })),
    topArtists: top(artists, limit),
    topAlbums: top(albums, limit),
    topGenres: top(genres, limit),
    discovered: discovered.length,
    discoveries: discovered.slice(0, limit).map(([id, firstPlayedAt]) => ({ track: generatedTrackRow(library, id), firstPlayedAt })),
  };
}

export const timeMachineHandlers: CommandHandlers = {
  time_machine_report: (s, { args }) => timeMachineReport(s, args.fromMs, args.toMs),
};
