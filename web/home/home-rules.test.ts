import { describe, expect, it } from "vitest";

import { greetingFor, homeSectionIds, libraryHours, shelfEnds, shelfStep, shownSections } from "./home-rules";

describe("the greeting", () => {
  it.each<[string, string]>([
    ["04:59", "night"],
    ["05:00", "morning"],
    ["11:59", "morning"],
    ["12:00", "afternoon"],
    ["17:59", "afternoon"],
    ["18:00", "evening"],
    ["23:59", "evening"],
    ["00:00", "night"],
  ])("at %s local time is %s", (time, key) => {
    const [hour] = time.split(":").map(Number);
    expect(greetingFor(hour!)).toBe(key);
  });
});

describe("the library's hours", () => {
  const ms = (hours: number, minutes: number) => (hours * 60 + minutes) * 60_000;
  it.each<[string, number, number]>([
    ["9 h 31 min keeps one decimal", ms(9, 31), 9.5],
    ["9 h 57 min rounds up to 10", ms(9, 57), 10],
    ["12 h 40 min is a whole number", ms(12, 40), 13],
    ["10 h 29 min rounds down", ms(10, 29), 10],
    ["nothing is 0", 0, 0],
  ])("%s", (_reason, durationMs, hours) => {
    expect(libraryHours(durationMs)).toBe(hours);
  });
});

describe("the sections shown", () => {
  it.each<[string, string[], string[], string[]]>([
    ["the default order", [], [], [...homeSectionIds]],
    [
      "stats named first, an unknown id and a repeat dropped",
      ["stats", "unknown", "stats"],
      [],
      ["stats", "continue-listening", "recently-added", "favorites", "rediscover", "on-this-day"],
    ],
    ["hidden ones left out wherever they stand", ["favorites", "stats"], ["stats", "rediscover"], ["favorites", "continue-listening", "recently-added", "on-this-day"]],
    ["every id hidden leaves nothing", [], [...homeSectionIds], []],
  ])("%s", (_reason, order, hidden, shown) => {
    expect(shownSections(order, hidden)).toEqual(shown);
  });
});

describe("a shelf's ends", () => {
  // A scroller 300 px wide over 1,000 px of tiles: its right edge meets the content's at 700.
  const box = (scrollLeft: number) => shelfEnds({ scrollLeft, clientWidth: 300, scrollWidth: 1000 });
  it.each<[number, boolean, boolean]>([
    [0, true, false],
    [1, true, false],
    [2, false, false],
    [698, false, false],
    [699, false, true],
    [700, false, true],
    [701, false, true],
  ])("at offset %d: start %s, end %s", (offset, atStart, atEnd) => {
    expect(box(offset)).toEqual({ atStart, atEnd });
  });

  it("tiles that all fit are at both ends", () => {
    expect(shelfEnds({ scrollLeft: 0, clientWidth: 800, scrollWidth: 800 })).toEqual({ atStart: true, atEnd: true });
  });

  it("a press moves 90 % of the visible width", () => {
    expect(shelfStep(500)).toBe(450);
  });
});
