import { describe, expect, it } from "vitest";

import {
  activeLineIndex,
  effectiveOffset,
  formatOffset,
  isSyncedKind,
  lineTimes,
  progressText,
  seekTargetMs,
  steppedFontSize,
  steppedOffset,
  tickerText,
  untilNextLineMs,
  wantsOnlineLookup,
  wordProgress,
} from "./lyric-times";

describe("line times", () => {
  it.each([
    ["in order", [1000, 2000, 3000], [1000, 2000, 3000]],
    ["a line at 12 s after one at 15 s starts at 15 s", [10_000, 15_000, 12_000, 20_000], [10_000, 15_000, 15_000, 20_000]],
    ["a line without a time takes the previous one's; before any, 0", [undefined, 5000, undefined], [0, 5000, 5000]],
  ])("%s", (_why, starts, expected) => {
    expect(lineTimes(starts.map((startMs) => ({ startMs })))).toEqual(expected);
  });

  it.each([
    ["before the first line", 999, -1],
    ["exactly at a line", 2000, 1],
    ["between lines", 2500, 1],
    ["after the last", 60_000, 3],
    ["on the line whose time went backwards (both at 3000 ms, the later one wins)", 3000, 3],
  ])("the active line %s", (_why, position, expected) => {
    expect(activeLineIndex(lineTimes([{ startMs: 1000 }, { startMs: 2000 }, { startMs: 3000 }, { startMs: 2500 }]), position)).toBe(expected);
  });

  it("with an effective offset of +500 ms, position 9.5 s lights the 10.0 s line and pressing it seeks to 9.5 s", () => {
    const times = lineTimes([{ startMs: 5000 }, { startMs: 10_000 }, { startMs: 15_000 }]);
    const offset = effectiveOffset(300, 200);
    expect(activeLineIndex(times, 9499 + offset)).toBe(0);
    expect(activeLineIndex(times, 9500 + offset)).toBe(1);
    expect(seekTargetMs(times[1]!, offset)).toBe(9500);
    // A press never seeks before the start.
    expect(seekTargetMs(200, offset)).toBe(0);
  });
});

describe("the wait for the next line", () => {
  const times = [1000, 2000, 2000, 5000];
  it.each<[string, number, number, number, number | undefined]>([
    ["before the first line", 400, 0, 0, 600],
    ["between lines", 1500, 0, 0, 500],
    ["two lines at one time: the wait ends at the line after them", 2000, 0, 0, 3000],
    ["on the last line nothing is due", 6000, 0, 0, undefined],
    ["a next line within the song", 2500, 5000, 0, 2500],
    ["a next line past the song's end is never reached", 2500, 4999, 0, undefined],
    ["the offset moves where the position stops", 2500, 4600, 400, 2500],
  ])("%s", (_why, position, duration, offset, expected) => {
    expect(untilNextLineMs(times, position, duration, offset)).toBe(expected);
  });
});

describe("offsets", () => {
  it.each([
    ["song and global add up", 1200, -200, 1000],
    ["the sum is clamped", 29_000, 5000, 30_000],
    ["rounded", 100.6, 0, 101],
  ])("effective offset: %s", (_why, song, global, expected) => {
    expect(effectiveOffset(song, global)).toBe(expected);
  });

  it.each<[string, number, 1 | -1, boolean, number]>([
    ["sooner", 0, 1, false, 100],
    ["later", 0, -1, false, -100],
    ["sooner with Shift", 1000, 1, true, 1500],
    ["29,900 + Shift sooner stops at 30,000", 29_900, 1, true, 30_000],
    ["later with Shift stops at -30,000", -29_800, -1, true, -30_000],
  ])("%s", (_why, offset, direction, shift, expected) => {
    expect(steppedOffset(offset, direction, shift)).toBe(expected);
  });

  it.each([
    [500, "+0.5s", "+0,5 s"],
    [-1250, "-1.25s", "-1,25 s"],
    [0, "0.0s", "0,0 s"],
    [30_000, "+30.0s", "+30,0 s"],
    [-50, "-0.05s", "-0,05 s"],
  ])("%i ms reads as %s in English and %s in Portuguese", (ms, en, pt) => {
    expect(formatOffset(ms, "en")).toBe(en);
    expect(formatOffset(ms, "pt-BR")).toBe(pt);
  });
});

describe("word progress", () => {
  const words = [{ startMs: 1000 }, { startMs: 1500 }, { startMs: 2500 }];

  it.each([
    ["before the line", 900, undefined, [0, 0, 0]],
    ["halfway through the first word", 1250, undefined, [0.5, 0, 0]],
    ["the last word runs to the line's end", 3000, 3500, [1, 1, 0.5]],
    ["the last word without a next word or end fills over 1000 ms", 3000, undefined, [1, 1, 0.5]],
    ["the last word without an end is full 1000 ms after its start", 3500, undefined, [1, 1, 1]],
  ])("%s", (_why, position, lineEnd, expected) => {
    expect(wordProgress(words, lineEnd, position)).toEqual(expected);
  });

  it("divides by at least 1 ms when two words start together", () => {
    expect(wordProgress([{ startMs: 1000 }, { startMs: 1000 }], 1000, 1000)).toEqual([0, 0]);
    expect(wordProgress([{ startMs: 1000 }, { startMs: 1000 }], 1000, 1001)).toEqual([1, 1]);
  });

  it.each([
    [0, "0.0%"],
    [0.5, "50.0%"],
    [0.12345, "12.3%"],
    [1, "100.0%"],
  ])("progress %d is written as %s", (progress, text) => {
    expect(progressText(progress)).toBe(text);
  });
});

describe("text size steps", () => {
  it.each([
    ["small", -1, "small"],
    ["small", 1, "medium"],
    ["large", 1, "extraLarge"],
    ["extraLarge", 1, "extraLarge"],
  ] as const)("%s stepped by %i is %s", (size, direction, expected) => {
    expect(steppedFontSize(size, direction)).toBe(expected);
  });
});

describe("the automatic lookup's conditions", () => {
  it.each([
    ["plain text from the tags, online allowed", true, "plain", "embedded", true],
    ["no lyrics at all, online allowed", true, "none", null, true],
    ["a plain sidecar file, online allowed", true, "plain", "sidecar", true],
    ["online not allowed", false, "plain", "embedded", false],
    ["the user's own text", true, "plain", "user", false],
    ["already from online", true, "plain", "online", false],
    ["synced lyrics", true, "synced", "sidecar", false],
    ["word-timed lyrics", true, "word", "embedded", false],
  ] as const)("%s: %s", (_why, allowed, kind, source, expected) => {
    expect(wantsOnlineLookup(allowed, { kind, source })).toBe(expected);
  });

  it("waits until the lyrics have been read", () => {
    expect(wantsOnlineLookup(true, undefined)).toBe(false);
  });
});

describe("the ticker's text", () => {
  it.each([
    ["plain", false],
    ["none", false],
    ["synced", true],
    ["word", true],
  ] as const)("%s lyrics draw a ticker: %s", (kind, drawn) => {
    expect(isSyncedKind(kind)).toBe(drawn);
  });

  const lines = [{ text: "  First line " }, { text: "" }, { text: "Last" }];
  it.each([
    ["a no-break space before the first line", -1, "\u00a0"],
    ["the active line trimmed", 0, "First line"],
    ["a note for a blank line", 1, "♪"],
    ["the last line", 2, "Last"],
  ])("%s", (_why, index, expected) => {
    expect(tickerText(lines, index)).toBe(expected);
  });
});
