import { describe, expect, it } from "vitest";

import { scanPercent } from "./scan-percent";

describe("the scan chip's percent", () => {
  const rows: [string, { processed: number; total: number } | null, number | undefined][] = [
    ["no progress yet", null, undefined],
    ["a total of 0 is not known yet: no percent (the bar pulses)", { processed: 5, total: 0 }, undefined],
    ["50 of 200", { processed: 50, total: 200 }, 25],
    ["rounded to a whole percent", { processed: 1, total: 3 }, 33],
    ["more processed than the total stops at 100", { processed: 250, total: 200 }, 100],
  ];
  it.each(rows)("%s", (_why, progress, expected) => {
    expect(scanPercent(progress)).toBe(expected);
  });
});
