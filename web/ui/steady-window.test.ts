import { describe, expect, it } from "vitest";

import { SteadyWindow } from "./steady-window";

/** One frame: the virtualiser's rows, the list's length, whether the box scrolls; the rows drawn. */
type Frame = [first: number, last: number, count: number, scrolling: boolean, start: number, end: number];

describe("SteadyWindow", () => {
  // Each table is one list's frames in order.
  it.each<[string, Frame[]]>([
    [
      "a scroll keeps the most rows it drew, the extra row past the end",
      [
        [0, 18, 1000, true, 0, 18],
        [20, 37, 1000, true, 20, 38],
        [40, 58, 1000, true, 40, 58],
        [60, 77, 1000, true, 60, 78],
      ],
    ],
    [
      "more rows than before are drawn as they come, and then kept",
      [
        [0, 17, 1000, true, 0, 17],
        [5, 23, 1000, true, 5, 23],
        [9, 26, 1000, true, 9, 27],
      ],
    ],
    [
      "at rest the virtualiser's rows are drawn, and the next scroll starts from them",
      [
        [0, 18, 1000, true, 0, 18],
        [30, 40, 1000, false, 30, 40],
        [31, 39, 1000, true, 31, 39],
        [40, 49, 1000, true, 40, 49],
      ],
    ],
    [
      "at the list's end the extra row is drawn before the start",
      [
        [70, 88, 100, true, 70, 88],
        [82, 99, 100, true, 81, 99],
      ],
    ],
    [
      "a list that shrank below the rows kept draws all of it",
      [
        [0, 18, 100, true, 0, 18],
        [0, 9, 10, true, 0, 9],
      ],
    ],
  ])("%s", (_name, frames) => {
    const steady = new SteadyWindow();
    const drawn = frames.map(([first, last, count, scrolling]) => steady.rows(first, last, count, scrolling));
    expect(drawn).toEqual(frames.map(([, , , , start, end]) => ({ start, end })));
  });
});
