import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { equalizerSaveIntervalMs, SaveThrottle } from "./save-throttle";

describe("the equaliser's save pace", () => {
  let sent: number[];
  let throttle: SaveThrottle<number>;
  beforeEach(() => {
    vi.useFakeTimers();
    sent = [];
    throttle = new SaveThrottle<number>({ intervalMs: equalizerSaveIntervalMs, send: (value) => sent.push(value), same: (a, b) => a === b, now: () => Date.now() });
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("saves the first movement at once, then at most once per 150 ms, the last of each interval when it ends", () => {
    throttle.move(1);
    expect(sent).toEqual([1]);
    vi.advanceTimersByTime(40);
    throttle.move(2);
    vi.advanceTimersByTime(40);
    throttle.move(3);
    expect(sent).toEqual([1]);
    vi.advanceTimersByTime(69);
    expect(sent).toEqual([1]);
    vi.advanceTimersByTime(1);
    expect(sent).toEqual([1, 3]);
    // A steady drag, one movement every 10 ms for a second: one save per interval.
    for (let step = 0; step < 100; step++) {
      vi.advanceTimersByTime(10);
      throttle.move(10 + step);
    }
    expect(sent.length).toBeGreaterThanOrEqual(7);
    expect(sent.length).toBeLessThanOrEqual(8);
  });

  it("counts the interval from the end of the task that sent the last save", () => {
    // The first save is sent from a task with 30 ms of other work after it (the drawing of the
    // movement that made it): it leaves the page only then. The next one, sent from a timer of
    // its own, still reaches the core 150 ms or more after it.
    const leftAt: number[] = [];
    const lagging = new SaveThrottle<number>({
      intervalMs: equalizerSaveIntervalMs,
      send: (value) => {
        sent.push(value);
        if (value === 1) vi.setSystemTime(Date.now() + 30);
        leftAt.push(Date.now());
      },
      same: (a, b) => a === b,
      now: () => Date.now(),
    });
    lagging.move(1);
    vi.advanceTimersByTime(40);
    lagging.move(2);
    vi.advanceTimersByTime(500);
    expect(sent).toEqual([1, 2]);
    expect(leftAt[1]! - leftAt[0]!).toBeGreaterThanOrEqual(equalizerSaveIntervalMs);
  });

  it.each<[string, number[], number, number[]]>([
    ["a release on a new value saves it at once", [1, 2], 5, [1, 5]],
    ["a release on the value saved last sends nothing more", [1], 1, [1]],
    ["a release cancels the waiting save and sends its own", [1, 2], 2, [1, 2]],
  ])("%s", (_why, moves, release, expected) => {
    for (const value of moves) throttle.move(value);
    throttle.commit(release);
    vi.advanceTimersByTime(1000);
    expect(sent).toEqual(expected);
  });

  it("sends a waiting save when flushed, and forgets the last save when told", () => {
    throttle.move(1);
    throttle.move(2);
    throttle.flush();
    expect(sent).toEqual([1, 2]);
    vi.advanceTimersByTime(1000);
    expect(sent).toEqual([1, 2]);
    throttle.forget();
    vi.advanceTimersByTime(200);
    throttle.commit(2);
    expect(sent).toEqual([1, 2, 2]);
  });
});
