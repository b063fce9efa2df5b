import { describe, expect, it } from "vitest";

import { TimelineSlotKeeper } from "./timeline-slots";

/** Items named like the timeline's keys: "day-…" headings, "play-…" plays. */
const kindOf = (key: string) => key.slice(0, key.indexOf("-"));

/** Places each run in turn (each the whole drawn run), giving the places of every run. */
function placeRuns(runs: readonly string[][], held: (run: number, places: Map<string, string>) => string | null = () => null): Map<string, string>[] {
  const keeper = new TimelineSlotKeeper();
  const placed: Map<string, string>[] = [];
  runs.forEach((keys, run) => {
    keeper.place(keys, keys.map(kindOf), 0, keys.length - 1, run > 0 ? held(run, placed[run - 1]!) : null);
    placed.push(new Map(keys.map((key) => [key, keeper.placeOf(key)])));
  });
  return placed;
}

interface Case {
  name: string;
  runs: string[][];
  /** [an item that came in, the item whose place it took]. */
  shares: [string, string][];
  /** Items that came in under a place no item of the run before held. */
  fresh: string[];
}

describe("timeline places", () => {
  it.each<Case>([
    {
      name: "scrolling down hands the place of the row that left to the one that came in",
      runs: [["play-1", "play-2", "play-3"], ["play-2", "play-3", "play-4"]],
      shares: [["play-4", "play-1"]],
      fresh: [],
    },
    {
      name: "scrolling up makes a new place for the row that came in above the others",
      runs: [["play-2", "play-3", "play-4"], ["play-1", "play-2", "play-3"]],
      shares: [],
      fresh: ["play-1"],
    },
    {
      name: "a removed play's place goes to the row that comes in at the end; the rows after it keep theirs",
      runs: [["play-1", "play-2", "play-3", "play-4"], ["play-1", "play-3", "play-4", "play-5"]],
      shares: [["play-5", "play-2"]],
      fresh: [],
    },
    {
      name: "a heading never takes a play's place",
      runs: [["play-1", "play-2"], ["play-2", "day-1"]],
      shares: [],
      fresh: ["day-1"],
    },
    {
      name: "a whole new list is drawn into the places of the old one",
      runs: [["day-1", "play-1", "play-2"], ["day-9", "play-8", "play-7"]],
      shares: [["day-9", "day-1"], ["play-8", "play-2"], ["play-7", "play-1"]],
      fresh: [],
    },
  ])("$name", ({ runs, shares, fresh }) => {
    const [before, after] = placeRuns(runs);
    // Items drawn in both runs keep their places.
    for (const [key, place] of after!) if (before!.has(key)) expect(place, key).toBe(before!.get(key));
    for (const [entering, leaving] of shares) expect(after!.get(entering), entering).toBe(before!.get(leaving));
    const earlier = new Set(before!.values());
    for (const key of fresh) expect(earlier.has(after!.get(key)!), key).toBe(false);
  });

  it("never hands out the focused place, and drops it once its item leaves", () => {
    const runs = [["play-1", "play-2", "play-3"], ["play-2", "play-3", "play-4"], ["play-3", "play-4", "play-5"]];
    // The focus is on play 1's row throughout.
    let focused: string | null = null;
    const [, second, third] = placeRuns(runs, (_, before) => (focused ??= before.get("play-1")!));
    expect([...second!.values(), ...third!.values()]).not.toContain(focused!);
    // The place play 2 left is the one handed on.
    expect(third!.get("play-5")).toBe(second!.get("play-2"));
  });

  it("keeps every run's places distinct and the staying items' places stable over a long scroll both ways", () => {
    // A window of 30 items (a heading every 8) moving down and up by 0 to 3 items a run.
    const keys = Array.from({ length: 400 }, (_, i) => (i % 8 === 0 ? `day-${i}` : `play-${i}`));
    const keeper = new TimelineSlotKeeper();
    let start = 0;
    let seed = 7;
    const random = () => (seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31;
    let before = new Map<string, string>();
    const kindOfPlace = new Map<string, string>();
    for (let run = 0; run < 500; run++) {
      const end = start + 29;
      keeper.place(keys, keys.map(kindOf), start, end, null);
      const placed = new Map(keys.slice(start, end + 1).map((key) => [key, keeper.placeOf(key)]));
      expect(new Set(placed.values()).size).toBe(placed.size);
      for (const [key, place] of placed) {
        if (before.has(key)) expect(place).toBe(before.get(key));
        // A place only ever holds items of one kind.
        expect(kindOfPlace.get(place) ?? kindOf(key)).toBe(kindOf(key));
        kindOfPlace.set(place, kindOf(key));
      }
      before = placed;
      const step = Math.floor(random() * 4) * (run % 100 < 60 ? 1 : -1);
      start = Math.min(keys.length - 30, Math.max(0, start + step));
    }
  });
});
