// The lyrics as the fake core keeps them: per track the stored texts by source with their timing
// corrections, `lyrics_get` choosing the best as the core ranks them (the user's text, then timed
// sidecar, embedded and online texts, then plain ones), `lyrics_save_user` with the core's
// refusals of rows it cannot store, `lyrics_delete_user`, `lyrics_import` and `lyrics_export` with
// scripted answers, `lyrics_online_fetch` counting its calls and answering what the scenario says
// ("off" by default, as the core does with online lyrics off), the manual online search
// answering what a test chooses (`ONLINE_DISABLED` by default) with its records to apply, and
// `lyrics_search` answering the scenario's hits (none, with the index on, by default).
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";
import type { Lyrics, LyricsAlternative, LyricsLine, LyricsSearchDto, LyricsSource, OnlineLyricsCandidate, OnlineLyricsOutcome, TrackLyrics, UserLyricsLine } from "../../ipc/generated/wire-types";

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
  /** What `lyrics_export` answers when there is a text to export: false is the dialog cancelled. */
  exportAnswer: boolean;
  /** What `lyrics_online_search` answers: candidates, or the code of its failure. */
  onlineSearchAnswer: OnlineLyricsCandidate[] | "ONLINE_DISABLED" | "ONLINE_RATE_LIMITED";
  /** The texts `lyrics_online_apply` keeps, by record id; an id missing answers false. */
  onlineRecords: Record<number, Lyrics>;
  /** What `lyrics_search` answers for any query. */
  searchAnswer: LyricsSearchDto;
}

export function emptyLyrics(): FakeLyrics {
  return {
    tracks: {},
    importAnswer: null,
    onlineAnswer: "off",
    onlineText: null,
    onlineFetchCalls: 0,
    exportAnswer: false,
    onlineSearchAnswer: "ONLINE_DISABLED",
    onlineRecords: {},
    searchAnswer: { enabled: true, pending: 0, hits: [] },
  };
}

const onlineFailures = {
  ONLINE_DISABLED: "online features are disabled",
  ONLINE_RATE_LIMITED: "rate limited",
} as const;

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

const refused = (why: string) => commandError("IPC_INVALID_ARGUMENT", `Invalid argument: ${why}`);
const normalised = (text: string) =>
  text
    .split(/\r|\n/)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== "")
    .join(" ");
const metaTag = /^\[[a-z]+:.*\]$/i;
const timeTag = /^\[\d+:\d\d(?:[.:]\d+)?\]/;
const wordTag = /<\d+:\d\d(?:[.:]\d+)?>/;

/** The user's rows as the core stores them, or its refusal. */
function userLyrics(lines: readonly UserLyricsLine[]): Lyrics {
  const rows = lines.map((line) => ({ startMs: line.startMs ?? null, text: normalised(line.text) }));
  if (!rows.some((row) => row.text !== "")) throw refused("lyrics are empty");
  const timedRows = rows.filter((row) => row.startMs !== null).length;
  if (timedRows !== 0 && timedRows !== rows.length) throw refused("lyrics are partly synced");
  if (timedRows === 0) {
    const kept: string[] = [];
    for (const { text } of rows) if (text !== "" || (kept.length > 0 && kept.at(-1) !== "")) kept.push(text);
    while (kept.at(-1) === "") kept.pop();
    if (kept.some((text) => metaTag.test(text) || timeTag.test(text))) throw refused("a line looks like a lyrics tag");
    return { kind: "plain", lines: kept.map((text) => ({ text })), meta: { offsetMs: 0 } };
  }
  if (rows.some((row) => timeTag.test(row.text) || wordTag.test(row.text))) throw refused("a line looks like a lyrics tag");
  const sorted: LyricsLine[] = rows
    .map((row) => ({ startMs: Math.floor(row.startMs! / 10) * 10, text: row.text }))
    .sort((a, b) => a.startMs - b.startMs);
  return { kind: "synced", lines: sorted, meta: { offsetMs: 0 } };
}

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
  lyrics_save_user: (s, { trackId, lines }) => {
    if (trackId < 1) throw commandError("IPC_INVALID_ARGUMENT", "Invalid argument: track id");
    textsOf(s, trackId).texts.user = userLyrics(lines);
    return null;
  },
  lyrics_delete_user: (s, { trackId }) => {
    const entry = textsOf(s, trackId);
    const had = entry.texts.user !== undefined;
    delete entry.texts.user;
    return had;
  },
  lyrics_export: (s, { trackId, source }) => {
    const shown = fakeTrackLyrics(s, trackId, source ?? null);
    if (shown.source === null) throw commandError("LYRICS_NOT_FOUND", "no lyrics to export");
    return s.lyrics.exportAnswer;
  },
  lyrics_online_search: (s, { trackId }) => {
    textsOf(s, trackId);
    const answer = s.lyrics.onlineSearchAnswer;
    if (typeof answer === "string") throw commandError(answer, onlineFailures[answer]);
    return answer;
  },
  lyrics_online_apply: (s, { trackId, lrclibId }) => {
    const entry = textsOf(s, trackId);
    const record = s.lyrics.onlineRecords[lrclibId];
    if (!record) return false;
    entry.texts.online = record;
    delete entry.onlineRefused;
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
