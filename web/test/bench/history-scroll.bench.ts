// The History screen's timeline scrolled through 1,000 plays of the fake core's 3,000 at the real
// window benchmark's pace (48 px per 16.7 ms, by time): the frame times, and the script heap the
// scroll allocates, per frame and by the functions that allocate it (Chromium's sampling heap
// profiler, the objects a collection has since freed included). A page that allocates less per
// frame collects its young objects less often: each collection is a pause of its own, and in the
// real window one lands mid-scroll as a single long frame.
import type { Page } from "@playwright/test";

import type { FakeCore } from "../fake-core/fake-core";
import type { FakePlay } from "../fake-core/time-machine";
import { expect, test } from "../browser/fixtures";

const playCount = 3000;
const scrolledPlays = 1000;
const rowHeight = 64;
const trackCount = 300;

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};

function plays(now: number): FakePlay[] {
  return Array.from({ length: playCount }, (_, i) => ({
    eventId: playCount - i,
    trackId: (i % trackCount) + 1,
    startedAt: now - 60_000 - i * 20 * 60_000,
    playedMs: 30_000 + i * 1000,
    completed: i % 3 === 0,
    skipped: i % 3 === 1,
    sourceKind: i % 2 === 0 ? "album" : null,
  }));
}

interface SampleNode {
  callFrame: { functionName: string; url: string; lineNumber: number; columnNumber: number };
  selfSize: number;
  children: SampleNode[];
}

/** The sampled bytes by allocating function, largest first. */
function bytesByFunction(head: SampleNode): { total: number; byFunction: [string, number][] } {
  const sums = new Map<string, number>();
  let total = 0;
  const visit = (node: SampleNode) => {
    const { functionName, url, lineNumber, columnNumber } = node.callFrame;
    const where = `${functionName || "(anonymous)"} ${url.replace(/^.*\//, "")}:${lineNumber + 1}:${columnNumber + 1}`;
    if (node.selfSize > 0) sums.set(where, (sums.get(where) ?? 0) + node.selfSize);
    total += node.selfSize;
    node.children.forEach(visit);
  };
  visit(head);
  return { total, byFunction: [...sums].sort((a, b) => b[1] - a[1]) };
}

async function openHistory(page: Page, product: string) {
  const now = Date.now();
  await page.addInitScript(
    ([count, list]) => {
      const state = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state;
      state.trackLibrary.count = count;
      state.history.plays = list;
    },
    [trackCount, plays(now)] as const,
  );
  await page.goto(`${product}/history`);
  await expect(page.locator("[data-zuno=history] [data-zuno=history-row]").first()).toBeVisible({ timeout: 30_000 });
}

test("history timeline: frame times and script heap allocated while scrolling 1,000 plays", async ({ page, fake, product }) => {
  void fake; // asked for so that the fake core is in the page
  test.setTimeout(120_000);
  await page.setViewportSize({ width: 1400, height: 900 });
  await openHistory(page, product);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("HeapProfiler.enable");
  await cdp.send("HeapProfiler.collectGarbage");
  await cdp.send("HeapProfiler.startSampling", { samplingInterval: 256, includeObjectsCollectedByMajorGC: true, includeObjectsCollectedByMinorGC: true });
  const timeline = page.locator("[data-zuno=history] [data-zuno-part=timeline]");
  const scroll = await timeline.evaluate(
    (box, target) =>
      new Promise<{ frames: number[]; ms: number; stalled: boolean }>((resolve) => {
        const frames: number[] = [];
        let previous: number | null = null;
        let waitingSince: number | null = null;
        const started = performance.now();
        const frame = (time: number) => {
          const gap = previous === null ? 16.7 : time - previous;
          if (previous !== null) frames.push(gap);
          previous = time;
          const atEnd = box.scrollTop + box.clientHeight >= box.scrollHeight - 1;
          waitingSince = atEnd ? (waitingSince ?? time) : null;
          const stalled = waitingSince !== null && time - waitingSince > 10_000;
          if (box.scrollTop >= target || stalled) return resolve({ frames, ms: performance.now() - started, stalled });
          box.scrollTop += Math.min(3, gap / 16.7) * 48;
          requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      }),
    scrolledPlays * rowHeight,
  );
  const { profile } = (await cdp.send("HeapProfiler.stopSampling")) as { profile: { head: SampleNode } };
  expect(scroll.stalled).toBe(false);
  const { total, byFunction } = bytesByFunction(profile.head);
  const perFrame = total / scroll.frames.length;
  console.log(
    `history scroll ${scrolledPlays} plays: ${scroll.frames.length} frames in ${(scroll.ms / 1000).toFixed(1)} s, frame p50 ${percentile(scroll.frames, 0.5).toFixed(1)} ms p95 ${percentile(scroll.frames, 0.95).toFixed(1)} ms, longest ${Math.max(...scroll.frames).toFixed(1)} ms`,
  );
  console.log(`history scroll: script heap allocated ${(total / 1e6).toFixed(1)} MB, ${(perFrame / 1024).toFixed(1)} KB a frame, ${((total / scroll.ms) * 1000 / 1e6).toFixed(2)} MB/s`);
  for (const [where, bytes] of byFunction.slice(0, 12)) console.log(`history scroll:   ${(bytes / scroll.frames.length / 1024).toFixed(1).padStart(6)} KB a frame  ${where}`);
});
