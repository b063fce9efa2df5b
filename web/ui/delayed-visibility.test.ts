import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { DelayedVisibility } from "./delayed-visibility";

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
});
afterEach(() => {
  vi.useRealTimers();
});

/** Runs a load of `loadMs` and gives the times (ms) at which the indicator appears and leaves. */
function indicatorTimes(loadMs: number): number[] {
  const changes: number[] = [];
  const rule = new DelayedVisibility(() => changes.push(Date.now()));
  rule.setBusy(true);
  vi.advanceTimersByTime(loadMs);
  rule.setBusy(false);
  vi.advanceTimersByTime(2000);
  return changes;
}

describe("the delayed busy indicator", () => {
  it.each([
    [100, [], "a load shorter than the delay never shows it"],
    [200, [150, 500], "a short load shows it from the delay to its minimum of 350 ms"],
    [1000, [150, 1000], "a long load hides it as soon as the load ends"],
    [150, [150, 500], "a load ending as the delay runs out has shown it"],
  ])("a %i ms load: %j (%s)", (loadMs, expected) => {
    expect(indicatorTimes(loadMs)).toEqual(expected);
  });

  it("busy again while still shown keeps it up without a second appearance", () => {
    const changes: boolean[] = [];
    const rule = new DelayedVisibility((shown) => changes.push(shown));
    rule.setBusy(true);
    vi.advanceTimersByTime(200);
    rule.setBusy(false);
    vi.advanceTimersByTime(100);
    rule.setBusy(true);
    vi.advanceTimersByTime(1000);
    expect(changes).toEqual([true]);
    rule.setBusy(false);
    expect(changes).toEqual([true, false]);
  });
});
