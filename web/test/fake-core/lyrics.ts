// The lyrics as the fake core keeps them: per track the stored texts by source with their timing
// corrections, `lyrics_get` choosing the best as the core ranks them (the user's text, then timed
// sidecar, embedded and online texts, then plain ones), `lyrics_import` with a scripted answer,
// `lyrics_online_fetch` counting its calls and answering what the scenario says ("off" by
// default, as the core does with online lyrics off), and `lyrics_search` answering the scenario's
// hits (none, with the index on, by default).
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";
import type { Lyrics, LyricsAlternative, LyricsSearchDto, LyricsSource, OnlineLyricsOutcome, TrackLyrics } from "../../ipc/generated/wire-types";

export interface FakeTrackTexts {
  texts: Partial<Record<LyricsSource, Lyrics>>;
  offsets: Partial<Record<LyricsSource, number>>;
  /** "Wrong lyrics" was pressed: the automatic lookup stores nothing for this track again. */
  onlineRefused?: boolean;
}

export interface FakeLyrics {
  tracks: Record<number, FakeTrackTexts>;
  /** What `lyrics_import` keeps as the user's text; null answers false (the dialog cancelled). */
  importAnswer: Lyrics | null;
  /** What `lyrics_online_fetch` answers; "saved" keeps `onlineText` as the online text. */
  onlineAnswer: OnlineLyricsOutcome;
  onlineText: Lyrics | null;
  onlineFetchCalls: number;
  /** What `lyrics_search` answers for any query. */
  searchAnswer: LyricsSearchDto;
}

export function emptyLyrics(): FakeLyrics {
  return { tracks: {}, importAnswer: null, onlineAnswer: "off", onlineText: null, onlineFetchCalls: 0, searchAnswer: { enabled: true, pending: 0, hits: [] } };
}

const noLyrics: Lyrics = { kind: "none", lines: [], meta: { offsetMs: 0 } };
const ranked: LyricsSource[] = ["sidecar", "embedded", "online"];

function rank(source: LyricsSource, lyrics: Lyrics): number {
  if (source === "user") return 0;
  return 1 + ranked.indexOf(source) + (lyrics.kind === "plain" ? ranked.length : 0);
}

function textsOf(s: FakeState, trackId: number): FakeTrackTexts {
  if (trackId < 1) throw commandError("IPC_INVALID_ARGUMENT", "track id");
  let entry = s.lyrics.tracks[trackId];
  if (!entry) {
    entry = { texts: {}, offsets: {} };
    s.lyrics.tracks[trackId] = entry;
  }
  return entry;
}

export function fakeTrackLyrics(s: FakeState, trackId: number, source: LyricsSource | null = null): TrackLyrics {
  const entry = textsOf(s, trackId);
  const stored = (Object.entries(entry.texts) as [LyricsSource, Lyrics][]).filter(([, lyrics]) => lyrics.kind !== "none");
  stored.sort(([a, la], [b, lb]) => rank(a, la) - rank(b, lb));
  const alternatives: LyricsAlternative[] = stored.map(([from, lyrics]) => ({ source: from, kind: lyrics.kind }));
  const chosen = source === null ? stored[0] : stored.find(([from]) => from === source);
  if (!chosen) return { lyrics: noLyrics, source: null, offsetMs: 0, alternatives };
  return { lyrics: chosen[1], source: chosen[0], offsetMs: entry.offsets[chosen[0]] ?? 0, alternatives };
}

const timed = (lyrics: Lyrics | undefined) => lyrics?.kind === "synced" || lyrics?.kind === "word";

export const lyricsHandlers: CommandHandlers = {
  lyrics_get: (s, { trackId, source }) => fakeTrackLyrics(s, trackId, source),
  lyrics_set_offset: (s, { trackId, source, offsetMs }) => {
    if (offsetMs < -30_000 || offsetMs > 30_000) throw commandError("IPC_INVALID_ARGUMENT", "lyrics offset");
    textsOf(s, trackId).offsets[source] = offsetMs;
    return null;
  },
  lyrics_import: (s, { trackId }) => {
    const entry = textsOf(s, trackId);
    if (s.lyrics.importAnswer === null) return false;
    entry.texts.user = s.lyrics.importAnswer;
    return true;
  },
  lyrics_online_fetch: (s, { trackId }) => {
    s.lyrics.onlineFetchCalls += 1;
    const entry = textsOf(s, trackId);
    const answer = s.lyrics.onlineAnswer;
    if (answer !== "saved") return answer;
    if (entry.onlineRefused || entry.texts.user || Object.values(entry.texts).some(timed)) return "notNeeded";
    if (s.lyrics.onlineText) entry.texts.online = s.lyrics.onlineText;
    return "saved";
  },
  lyrics_search: (s, { query }) => {
    if (query.trim() === "") throw commandError("IPC_INVALID_ARGUMENT", "lyrics query");
    return s.lyrics.searchAnswer;
  },
  lyrics_online_remove: (s, { trackId }) => {
    const entry = textsOf(s, trackId);
    const had = entry.texts.online !== undefined;
    delete entry.texts.online;
    entry.onlineRefused = true;
    return had;
  },
};
