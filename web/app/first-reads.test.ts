import { afterEach, describe, expect, it, vi } from "vitest";

import { opensOnTracks, settledWithin } from "./first-reads";

describe("opensOnTracks", () => {
  it.each([
    // [address, search, start page, opens on the Tracks screen, why]
    ["/tracks", "", "home", true, "the screen's own address, whatever the start page"],
    ["/tracks", "?q=rain", "tracks", false, "a filter in the address is another list"],
    ["/tracks", "?liked=true", "home", false, "so is Liked only"],
    ["/", "", "tracks", true, "the start address leads to the start page"],
    ["/index.html", "", "tracks", true, "as does the page shell's own path"],
    ["/", "", "home", false, "another start page"],
    ["/", "", "albums", false, "another start page"],
    ["/", "", undefined, false, "no setting leads Home"],
    ["/", "", "nonsense", false, "an unknown setting leads Home"],
    ["/albums", "", "tracks", false, "another screen's address"],
  ] as const)("%s%s with start page %s: %s (%s)", (pathname, search, startPage, expected, why) => {
    expect(opensOnTracks(pathname, search, startPage), why).toBe(expected);
  });
});

describe("settledWithin", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  const settledAt = async (promise: Promise<unknown>, ms: number) => {
    vi.useFakeTimers();
    let settled = false;
    void settledWithin(promise, ms).then(() => {
      settled = true;
    });
    await vi.advanceTimersByTimeAsync(ms - 1);
    const early = settled;
    await vi.advanceTimersByTimeAsync(1);
    return { early, late: settled };
  };

  it.each([
    ["an answer", () => Promise.resolve(1), { early: true, late: true }],
    ["a failure, without passing it on", () => Promise.reject(new Error("no")), { early: true, late: true }],
    ["a read that never ends, at the limit", () => new Promise(() => {}), { early: false, late: true }],
  ])("settles on %s", async (_name, promise, expected) => {
    expect(await settledAt(promise(), 1000)).toEqual(expected);
  });
});
