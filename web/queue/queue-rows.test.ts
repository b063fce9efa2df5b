import { describe, expect, it } from "vitest";

import type { QueueEntryDto } from "../ipc/generated/wire-types";
import { buildQueueRows, dropTarget, listedQueue, playNextTarget, rowHeights, stepTarget } from "./queue-rows";

/** Entries e0..e(n-1) for tracks 1..n, those at `nextUp` flagged. */
const queueOf = (n: number, nextUp: number[] = []): QueueEntryDto[] =>
  Array.from({ length: n }, (_, i) => ({ entryId: `e${i}`, trackId: i + 1, nextUp: nextUp.includes(i) }));

/** The rows as short words: headers as "[section count]", entries as "section:index". */
const shape = (entries: QueueEntryDto[], current: number, historyOpen: boolean) =>
  buildQueueRows(entries, current, historyOpen).rows.map((row) => (row.kind === "header" ? `[${row.section} ${row.count}]` : `${row.section}:${row.index}`));

describe("buildQueueRows", () => {
  const cases: { why: string; entries: QueueEntryDto[]; current: number; open: boolean; rows: string[]; history: number; upcoming: number }[] = [
    {
      why: "history closed: no history rows, the count still known",
      entries: queueOf(5),
      current: 2,
      open: false,
      rows: ["[current 1]", "current:2", "[up-next 2]", "up-next:3", "up-next:4"],
      history: 2,
      upcoming: 2,
    },
    {
      why: "history open: its entries first, without a header",
      entries: queueOf(5),
      current: 2,
      open: true,
      rows: ["history:0", "history:1", "[current 1]", "current:2", "[up-next 2]", "up-next:3", "up-next:4"],
      history: 2,
      upcoming: 2,
    },
    {
      why: "no current entry: everything under next up and up next, no history",
      entries: queueOf(3, [0]),
      current: -1,
      open: true,
      rows: ["[next-up 1]", "next-up:0", "[up-next 2]", "up-next:1", "up-next:2"],
      history: 0,
      upcoming: 3,
    },
    {
      why: "a next-up run behind the current entry; a flag after the run is not part of it",
      entries: queueOf(7, [2, 3, 5]),
      current: 1,
      open: false,
      rows: ["[current 1]", "current:1", "[next-up 2]", "next-up:2", "next-up:3", "[up-next 3]", "up-next:4", "up-next:5", "up-next:6"],
      history: 1,
      upcoming: 5,
    },
    { why: "the current entry last: nothing upcoming", entries: queueOf(3), current: 2, open: false, rows: ["[current 1]", "current:2"], history: 2, upcoming: 0 },
    { why: "an empty queue", entries: [], current: -1, open: true, rows: [], history: 0, upcoming: 0 },
  ];
  it.each(cases)("$why", ({ entries, current, open, rows, history, upcoming }) => {
    expect(shape(entries, current, open)).toEqual(rows);
    const built = buildQueueRows(entries, current, open);
    expect([built.historyCount, built.upcomingCount]).toEqual([history, upcoming]);
  });

  it("keys entries by entry id and headers by section", () => {
    const keys = buildQueueRows(queueOf(3), 0, false).rows.map((row) => row.key);
    expect(keys).toEqual(["header:current", "e0", "header:up-next", "e1", "e2"]);
  });
});

describe("the move rule", () => {
  // Ten entries, the current one at 4: 0..3 are history, 5..9 upcoming.
  const entries = queueOf(10);
  const drops: [string, number, number, number, number | null][] = [
    ["a history entry onto an upcoming row does nothing", 1, 7, 4, null],
    ["a history entry onto another history row moves", 1, 3, 4, 3],
    ["an upcoming entry onto a history row does nothing", 8, 2, 4, null],
    ["an upcoming entry onto another upcoming row moves to that row's index", 6, 5, 4, 5],
    ["the current entry never moves", 4, 6, 4, null],
    ["nothing lands on the current row", 6, 4, 4, null],
    ["a drop on its own row does nothing", 6, 6, 4, null],
    ["without a current entry every row takes it", 9, 0, -1, 0],
  ];
  it.each(drops)("%s (i=%i, t=%i, c=%i)", (_why, from, to, current, expected) => {
    expect(dropTarget(entries, current, `e${from}`, to)).toBe(expected);
  });

  it("ignores a drop of an entry no longer in the queue", () => {
    expect(dropTarget(entries, 4, "gone", 6)).toBeNull();
  });

  const steps: [string, number, -1 | 1, number | null][] = [
    ["Alt+Down on the last entry", 9, 1, null],
    ["Alt+Up on the first upcoming entry (it would cross the current one)", 5, -1, null],
    ["Alt+Down on the last history entry", 3, 1, null],
    ["Alt+Up on the first entry", 0, -1, null],
    ["Alt+Down in the middle of up next", 6, 1, 7],
    ["Alt+Up within history", 2, -1, 1],
  ];
  it.each(steps)("%s", (_why, index, delta, expected) => {
    expect(stepTarget(entries, 4, index, delta)).toBe(expected);
  });

  const playNext: [string, number, number, number | null][] = [
    ["a history entry goes to the current index (it then follows the current entry)", 1, 4, 4],
    ["an upcoming entry goes right after the current one", 8, 4, 5],
    ["an entry already right after the current one stays", 5, 4, null],
    ["the current entry stays", 4, 4, null],
    ["without a current entry, to the front", 3, -1, 0],
  ];
  it.each(playNext)("Play next: %s", (_why, index, current, expected) => {
    expect(playNextTarget(index, current)).toBe(expected);
  });
});

describe("the rows' heights", () => {
  const heights = (entries: QueueEntryDto[], current: number, open: boolean) => {
    const listed = listedQueue(entries, current, open);
    const heightOf = rowHeights(listed.headerPlaces);
    return { places: listed.headerPlaces, heights: listed.rows.map((_, at) => heightOf(at)), real: listed.rows.map((row) => (row.kind === "header" ? 32 : 56)) };
  };

  it.each([
    ["history closed", queueOf(5), 2, false],
    ["history open", queueOf(5), 2, true],
    ["a next-up run", queueOf(6, [2, 3]), 1, true],
    ["no current entry", queueOf(3, [0]), -1, true],
    ["the current entry last", queueOf(3), 2, true],
    ["an empty queue", queueOf(0), -1, false],
  ])("%s: a header's row is a header's height, every other an entry's", (_why, entries, current, open) => {
    const { heights: got, real } = heights(entries, current, open);
    expect(got).toEqual(real);
  });

  it("stay where they were for a reversed up next, and move with a next-up run", () => {
    const entries = queueOf(8);
    const reversed = [entries[0]!, ...entries.slice(1).reverse()];
    expect(heights(reversed, 0, false).places).toBe(heights(entries, 0, false).places);
    expect(heights(queueOf(8, [1]), 0, false).places).not.toBe(heights(entries, 0, false).places);
  });
});
