import { describe, expect, it } from "vitest";

import type { Lyrics, TrackLyrics } from "../ipc/generated/wire-types";
import {
  firstUntimed,
  formatLyricTime,
  initialEditorState,
  isDirty,
  keptTimes,
  nudgedTime,
  nudgeStep,
  onGrid,
  rowsOf,
  savePayload,
  syncStatus,
  timedCount,
  timedRows,
} from "./lyrics-editor-model";

const stanza = "First line\n\nSecond line";

describe("rows and payloads", () => {
  it("splits at CR LF, CR and LF, trims each line and drops the empty ones", () => {
    expect(rowsOf("  a \r\nb\r\rc\n \n")).toEqual(["a", "b", "c"]);
  });

  it.each([
    ["untimed: three plain records, the stanza break kept", [null, null], [
      { startMs: null, text: "First line" },
      { startMs: null, text: "" },
      { startMs: null, text: "Second line" },
    ]],
    ["timed: two synced records, one per row", [1000, 2500], [
      { startMs: 1000, text: "First line" },
      { startMs: 2500, text: "Second line" },
    ]],
    ["one of two timed: nothing to save", [1000, null], null],
  ])("the three-line text %s", (_why, times, expected) => {
    expect(savePayload({ text: stanza, times })).toEqual(expected);
  });

  it.each([
    ["no rows", [], "empty"],
    ["no times", [null, null], "plain"],
    ["every time", [0, 10], "synced"],
    ["two of four", [10, null, 20, null], "partial"],
  ] as const)("status with %s", (_why, times, expected) => {
    expect(syncStatus(times)).toBe(expected);
  });

  it("two of four timed: partial, no payload, 2 of 4 timed", () => {
    const state = { text: "a\nb\nc\nd", times: [1000, null, 3000, null] };
    expect(syncStatus(state.times)).toBe("partial");
    expect(savePayload(state)).toBeNull();
    expect([timedCount(state.times), state.times.length]).toEqual([2, 4]);
    expect(firstUntimed(state.times)).toBe(1);
  });

  it("an empty or blank text has no payload", () => {
    expect(savePayload({ text: "", times: [] })).toBeNull();
    expect(savePayload({ text: " \n\n ", times: [] })).toBeNull();
  });
});

describe("the keep-times rule", () => {
  const before = "one\ntwo\nthree\nfour";
  const times = [1000, 2000, 3000, 4000];
  it.each([
    ["row 2 changed: rows 1, 3 and 4 keep theirs", "one\nTWO\nthree\nfour", [1000, null, 3000, 4000]],
    ["a new first row: every moved row loses its time", "zero\none\ntwo\nthree\nfour", [null, null, null, null, null]],
    ["a blank line added between rows moves nothing", "one\n\ntwo\nthree\nfour", [1000, 2000, 3000, 4000]],
    ["the last row removed", "one\ntwo\nthree", [1000, 2000, 3000]],
    ["spaces around a row do not count as a change", "one \n  two\nthree\nfour", [1000, 2000, 3000, 4000]],
  ])("%s", (_why, after, expected) => {
    expect(keptTimes(before, times, after)).toEqual(expected);
  });
});

describe("the time grid", () => {
  it.each([
    ["a tap at 61,234 ms", 61_234, 61_230, "1:01.23"],
    ["rounded to the nearest 10 ms", 61_235, 61_240, "1:01.24"],
    ["a negative reading", -4, 0, "0:00.00"],
    ["ten minutes", 600_000, 600_000, "10:00.00"],
  ])("%s", (_why, ms, stored, shown) => {
    expect(onGrid(ms)).toBe(stored);
    expect(formatLyricTime(onGrid(ms))).toBe(shown);
  });

  it.each([
    ["50 ms earlier by 500 stops at 0", 50, nudgeStep(-1, true), 0],
    ["1000 ms later by 100", 1000, nudgeStep(1, false), 1100],
    ["1000 ms earlier by 100", 1000, nudgeStep(-1, false), 900],
  ])("nudging %s", (_why, from, delta, expected) => {
    expect(nudgedTime(from, delta)).toBe(expected);
  });

  it("times of the timed rows are made non-decreasing, untimed rows left out", () => {
    expect(timedRows([5000, null, 3000, 7000])).toEqual({ rows: [0, 2, 3], times: [5000, 5000, 7000] });
  });
});

const stored = (lyrics: Lyrics): TrackLyrics => ({ lyrics, source: "sidecar", offsetMs: 0, alternatives: [] });

describe("the initial state", () => {
  const lines = [
    { startMs: 1000, text: "One" },
    { startMs: 1500, text: "" },
    { startMs: 2000, text: "Two" },
  ];
  it.each([
    ["synced", stored({ kind: "synced", lines, meta: { offsetMs: 0 } }), [1000, 2000]],
    ["word", stored({ kind: "word", lines: lines.map((line) => ({ ...line, words: [] })), meta: { offsetMs: 0 } }), [1000, 2000]],
    ["plain", stored({ kind: "plain", lines: lines.map(({ text }) => ({ text })), meta: { offsetMs: 0 } }), [null, null]],
  ])("from %s lyrics: every line's text with its empty lines, times of the non-blank ones", (_kind, lyrics, times) => {
    expect(initialEditorState(lyrics)).toEqual({ text: "One\n\nTwo", times });
  });

  it("without lyrics: an empty text and no times", () => {
    expect(initialEditorState(undefined)).toEqual({ text: "", times: [] });
  });
});

describe("the dirty check", () => {
  const initial = { text: "a\nb", times: [1000, 2000] };
  it.each([
    ["the same text typed again", { text: "a\nb", times: [1000, 2000] }, false],
    ["a changed text", { text: "a\nc", times: [1000, null] }, true],
    ["a changed time", { text: "a\nb", times: [1000, 2100] }, true],
    ["a cleared time", { text: "a\nb", times: [1000, null] }, true],
  ])("%s", (_why, current, expected) => {
    expect(isDirty(initial, current)).toBe(expected);
  });
});
