import { describe, expect, it } from "vitest";

import {
  comparedRows,
  confirmedCount,
  describedCandidate,
  enrichLine,
  hasNextReviewPage,
  matchPercent,
  nextReviewOffset,
  percentTone,
  reviewRows,
  runLine,
  songDetails,
} from "./match-rules";
import type { EnrichPhase, MatchCandidateDto, MatchReviewDto, MatchRunDto, MatchStop } from "../../../ipc/generated/wire-types";

const file = (change: Partial<MatchReviewDto> = {}): MatchReviewDto => ({
  trackId: 7,
  title: "Title",
  artist: "Band",
  album: "Record",
  year: 1999,
  trackNo: 1,
  trackTotal: 10,
  durationMs: 200_000,
  candidates: [],
  ...change,
});

const candidate = (change: Partial<MatchCandidateDto> = {}): MatchCandidateDto => ({
  mbid: "0f0e",
  confidence: 0.8,
  accepted: false,
  title: "Title",
  artist: "Band",
  album: "Record",
  year: 1999,
  trackNumber: "1",
  trackCount: 10,
  lengthMs: 200_000,
  ...change,
});

const differing = (f: MatchReviewDto, c: MatchCandidateDto) =>
  comparedRows(f, c)
    .filter((row) => row.differs)
    .map((row) => row.field);

describe("a candidate's percentage and its style", () => {
  it.each<[string, number | null, number | null, "success" | "info" | null]>([
    ["rounds half up into the success style", 0.895, 90, "success"],
    ["just below stays in the info style", 0.894, 89, "info"],
    ["a widened single-precision 0.9 is 90% and a success, not info", 0.8999999761581421, 90, "success"],
    ["certain", 1, 100, "success"],
    ["a product that lands a hair below .5 still rounds as written", 0.285, 29, "info"],
    ["unknown: no badge", null, null, null],
  ])("%s", (_why, confidence, percent, tone) => {
    expect(matchPercent(confidence)).toBe(percent);
    expect(percent === null ? null : percentTone(percent)).toBe(tone);
  });
});

describe("which rows of the comparison differ", () => {
  it.each<[string, Partial<MatchReviewDto>, Partial<MatchCandidateDto>, string[]]>([
    ["the same recording", {}, {}, []],
    ["case and surrounding spaces do not count", { title: " Title " }, { title: "title", artist: "BAND" }, []],
    ["another album", {}, { album: "Live at the Hall" }, ["album"]],
    ["a candidate without an album differs from a file with one", {}, { album: null }, ["album"]],
    ["a candidate 2,900 ms longer is the same length", {}, { lengthMs: 202_900 }, []],
    ["3,100 ms longer differs", {}, { lengthMs: 203_100 }, ["length"]],
    ["3,100 ms shorter differs too", {}, { lengthMs: 196_900 }, ["length"]],
    ["a candidate without a length says nothing", {}, { lengthMs: null }, []],
    ["a file without a year never marks the year", { year: null }, { year: 2004 }, []],
    ["a file's year against a candidate without one differs", {}, { year: null }, ["year"]],
    ["another year", {}, { year: 2001 }, ["year"]],
  ])("%s", (_why, f, c, fields) => {
    expect(differing(file(f), candidate(c))).toEqual(fields);
  });

  it("keeps the values to show, lengths in ms", () => {
    expect(comparedRows(file({ year: null }), candidate({ album: null })).map((row) => [row.field, row.file, row.candidate])).toEqual([
      ["title", "Title", "Title"],
      ["artist", "Band", "Band"],
      ["album", "Record", null],
      ["year", null, 1999],
      ["length", 200_000, 200_000],
    ]);
  });
});

describe("the texts of a song and of a candidate", () => {
  it.each<[Partial<MatchCandidateDto>, string]>([
    [{}, "Title, Band, Record"],
    [{ album: null }, "Title, Band"],
    [{ artist: " ", album: "" }, "Title"],
  ])("describes %j as %j", (c, text) => {
    expect(describedCandidate(candidate(c))).toBe(text);
  });

  it.each<[Partial<MatchReviewDto>, string]>([
    [{}, "Band · Record"],
    [{ album: "" }, "Band"],
    [{ artist: "", album: "" }, ""],
  ])("details %j as %j", (f, text) => {
    expect(songDetails(file(f))).toBe(text);
  });

  it.each<[number, number, number]>([
    [5, 2, 3],
    [5, 5, 0],
    // Counts that disagree never give a negative number.
    [5, 7, 0],
  ])("accepted %i with %i automatic: %i by the user", (accepted, auto, confirmed) => {
    expect(confirmedCount({ accepted, auto })).toBe(confirmed);
  });
});

const run = (stopped: MatchStop | null, examined = 0, failed = 0): MatchRunDto => ({ examined, accepted: 0, review: 0, none: 0, failed, stopped });

describe("the run's state line", () => {
  it.each<[string, boolean, MatchRunDto, number, ReturnType<typeof runLine>]>([
    ["running: done and left, not announced", true, run(null, 40), 960, { key: "state_running", numbers: { examined: 40, left: 960 }, announced: false }],
    ["finished with 1 looked up", false, run("finished", 1, 0), 0, { key: "stopped.finished", numbers: { examined: 1, failed: 0 }, count: 1, announced: true }],
    ["finished with 3, 1 failed", false, run("finished", 3, 1), 1, { key: "stopped.finished", numbers: { examined: 3, failed: 1 }, count: 3, announced: true }],
    ["cancelled", false, run("cancelled", 12), 5, { key: "stopped.cancelled", numbers: { examined: 12 }, count: 12, announced: true }],
    ["switched off", false, run("disabled", 2), 5, { key: "stopped.disabled", numbers: {}, announced: true }],
    ["offline", false, run("offline", 2), 5, { key: "stopped.offline", numbers: {}, announced: true }],
    ["no run, nothing untried", false, run(null), 0, { key: "state_idle", numbers: { untried: 0 }, count: 0, announced: true }],
    ["no run, 1 untried", false, run(null), 1, { key: "state_idle", numbers: { untried: 1 }, count: 1, announced: true }],
    ["no run, 12 untried", false, run(null), 12, { key: "state_idle", numbers: { untried: 12 }, count: 12, announced: true }],
    // A stop reason the page does not know reads as no run.
    ["an unknown reason", false, run("paused" as MatchStop, 2), 3, { key: "state_idle", numbers: { untried: 3 }, count: 3, announced: true }],
  ])("%s", (_why, running, last, untried, line) => {
    expect(runLine({ running, run: last, untried })).toEqual(line);
  });
});

describe("the background lookups' state line", () => {
  it.each<[EnrichPhase, "matching" | "covers" | null, string, boolean]>([
    ["working", "covers", "working_on", false],
    ["working", null, "working", false],
    ["done", null, "done", true],
    ["backoff", null, "backoff", true],
    ["waitingForPlayback", null, "waiting_for_playback", true],
    ["paused", "matching", "paused", true],
    ["off", null, "off", true],
    ["sleeping" as EnrichPhase, null, "off", true],
  ])("%s (current %s) reads state.%s", (phase, current, key, announced) => {
    const line = enrichLine({ phase, current });
    expect(line.key).toBe(key);
    expect(line.announced).toBe(announced);
    expect(line.feature).toBe(key === "working_on" ? current : null);
  });
});

const page = (...ids: number[]) => ids.map((trackId) => ({ trackId }));
const range = (from: number, count: number) => Array.from({ length: count }, (_, i) => from + i);

describe("the review's pages", () => {
  it.each<[string, number[][], number, boolean]>([
    ["nothing loaded yet asks from 0", [], 0, false],
    ["one full page asks for the next at 20", [range(1, 20)], 20, true],
    ["pages of 20, 20 and 7 stop", [range(1, 20), range(21, 20), range(41, 7)], 47, false],
    ["an empty page after full ones stops", [range(1, 20), []], 20, false],
  ])("%s", (_why, pages, offset, more) => {
    const loaded = pages.map((ids) => page(...ids));
    expect(nextReviewOffset(loaded)).toBe(offset);
    expect(hasNextReviewPage(loaded.at(-1))).toBe(more);
  });

  it("shows a track that moved onto page 2 once, where it came first, and counts its repeat in the offset", () => {
    // Track 20 was pushed down by a new match: it ends page 1 and starts page 2.
    const pages = [page(...range(1, 20)), page(20, ...range(21, 19))];
    const rows = reviewRows(pages);
    expect(rows.map((row) => row.trackId)).toEqual(range(1, 39));
    expect(nextReviewOffset(pages)).toBe(40);
  });

  it("keeps the first row of a repeat with its own candidates", () => {
    const first = { trackId: 3, candidates: ["a"] };
    const again = { trackId: 3, candidates: ["b"] };
    expect(reviewRows([[first], [again]])).toEqual([first]);
  });
});
