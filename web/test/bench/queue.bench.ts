// The queue screen over the fake core's queue of 10,000 and of 250,000 entries (the core's cap),
// with the side panel's queue open beside it as the window starts: the first paint of `/queue`
// (from the click on "Open the queue view" to the first frame with a row); the frame times while
// the list scrolls at a steady 20 rows per 16.7 ms for 3 s, each frame drawing the rows of its
// own offset, as the gaps between the callbacks as they run and between the frames' own start
// times (which move only when a frame is late or dropped; the late ones are counted), with the
// `tracks_by_ids` calls per second it made; and a `queue:changed` of the whole queue (what comes
// next reversed): the longest task from the event on (the event's own task holds the JSON parse
// of the state and the page's redraw, each timed apart), and the time to the redrawn frame. With ZUNO_BENCH_TRACE naming a file, the scroll is
// recorded in a Chromium performance trace there, and where its main-thread time went is printed
// by kind, with the main-thread work of each frame.
import type { Page } from "@playwright/test";

import type { FakeCore } from "../fake-core/fake-core";
import { expect, test } from "../browser/fixtures";
import { breakdownLines, traceBreakdown } from "./trace-breakdown";

const tracePath = process.env.ZUNO_BENCH_TRACE;
const traceCategories = ["devtools.timeline", "disabled-by-default-devtools.timeline", "disabled-by-default-devtools.timeline.frame", "blink.user_timing", "v8.execute"];

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[]) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} frames)`;

async function seed(page: Page, size: number) {
  await page.addInitScript((n) => {
    const core = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core;
    core.state.trackLibrary.count = n;
    core.seedQueue(
      Array.from({ length: n }, (_, i) => i + 1),
      0,
      { kind: "album", id: 1, label: "Bench" },
    );
  }, size);
}

for (const size of [10_000, 250_000]) {
  test(`queue screen: first paint, scrolling and a whole-queue change at ${size} entries`, async ({ page, fake, product }) => {
    await page.setViewportSize({ width: 1400, height: 900 });
    await seed(page, size);
    await page.goto(`${product}/home`);
    const open = page.locator('[data-zuno=queue-panel] button[aria-label="Open the queue view"]');
    await expect(open).toBeVisible({ timeout: 60_000 });
    await expect(page.locator("[data-zuno=queue-panel] [data-zuno=queue-row]").first()).toBeVisible({ timeout: 60_000 });

    const firstPaint = await open.evaluate(
      (button: HTMLElement) =>
        new Promise<number>((resolve) => {
          const start = performance.now();
          const frame = (time: number) => {
            if (document.querySelector("[data-zuno=queue] [data-zuno=queue-row]")) resolve(time - start);
            else requestAnimationFrame(frame);
          };
          button.click();
          requestAnimationFrame(frame);
        }),
    );
    const list = page.locator("[data-zuno=queue] [role=listbox]");
    await expect(list.locator("[data-zuno=queue-row]").first()).toBeVisible();
    await expect(list.locator("[data-track-state=ready]").first()).toBeVisible();

    const lookupsBefore = (await fake.argsOf("tracks_by_ids")).length;
    const browser = page.context().browser();
    const traced = tracePath ? `${tracePath.replace(/\.json$/, "")}-${size}.json` : null;
    if (traced && browser) await browser.startTracing(page, { path: traced, categories: traceCategories });
    const scrolling = await list.evaluate(
      (box) =>
        new Promise<{ gaps: number[]; starts: number[]; ms: number }>((resolve) => {
          const gaps: number[] = [];
          const starts: number[] = [];
          // The end is read once: a layout read in each step would force the layout of what the
          // page drew before the frame, and time the benchmark's read instead of the page.
          const end = box.scrollHeight - box.clientHeight - 1;
          const start = performance.now();
          let last = start;
          let lastStart = Number.NaN;
          let top = 0;
          const step = (frameStart: number) => {
            const now = performance.now();
            gaps.push(now - last);
            starts.push(frameStart - lastStart);
            last = now;
            lastStart = frameStart;
            if (now - start >= 3_000 || top >= end) return resolve({ gaps: gaps.slice(1), starts: starts.slice(1), ms: now - start });
            top = ((now - start) * 20 * 56) / 16.7;
            box.scrollTop = top;
            // A wheel or a scroll bar moves the box before the frame's scroll event, so the frame
            // draws the rows of its own offset; a write in an animation frame has its event only
            // in the next frame, and each frame would draw the rows of the offset before (off
            // screen at this speed). The list's handler is told in this frame, as a wheel's is.
            box.dispatchEvent(new Event("scroll"));
            requestAnimationFrame(step);
          };
          requestAnimationFrame(step);
        }),
    );
    if (traced && browser) {
      await browser.stopTracing();
      for (const line of breakdownLines(`queue ${size} scrolling (traced)`, traceBreakdown(traced))) console.log(line);
    }
    const lookups = (await fake.argsOf("tracks_by_ids")).length - lookupsBefore;
    const biggestLookup = Math.max(0, ...(await fake.argsOf("tracks_by_ids")).map((args) => (args.ids as number[]).length));

    // A whole-queue change: what comes next reversed, as a shuffle of up next sends it; then a
    // track change, the same entries with the next one current, as the core sends it when a song
    // ends. Each timed to the frame whose first upcoming row is the entry that should be there.
    await list.evaluate((box) => (box.scrollTop = 0));
    const queueChange = (kind: "reversed" | "next") =>
      page.evaluate(
        (kind) =>
          new Promise<{ longest: number; later: number; redraw: number; parse: number; ownRedraw: number; bytes: number }>((resolve) => {
            const core = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core;
            const held = core.state.queueState;
            const entries = kind === "reversed" ? [held.entries[0]!, ...held.entries.slice(1).reverse()] : held.entries;
            const currentIndex = kind === "reversed" ? held.currentIndex : held.currentIndex + 1;
            const state = { ...held, entries, currentIndex, revision: held.revision + 1 };
            const wanted = entries[currentIndex + 1]!.entryId;
            // The event's text is made in a task of its own: what is timed is the event's task as
            // the bridge runs it (the text parsed, then the listeners told), and what follows it.
            const text = JSON.stringify(state);
            const tasks: { start: number; duration: number }[] = [];
            const observer = new PerformanceObserver((found) => found.getEntries().forEach((entry) => tasks.push({ start: entry.startTime, duration: entry.duration })));
            observer.observe({ type: "longtask" });
            setTimeout(() => {
              const start = performance.now();
              const parsed = JSON.parse(text) as typeof state;
              const parsedAt = performance.now();
              core.state.queueState = parsed;
              core.emit("queue:changed", parsed);
              // The page draws a store change in a microtask queued while the listeners ran: one
              // queued after them ends the page's own part of the task.
              let ownRedraw = Number.NaN;
              let eventEnd = Number.NaN;
              queueMicrotask(() => {
                ownRedraw = performance.now() - parsedAt;
                eventEnd = performance.now();
              });
              const frame = () => {
                const first = document.querySelector('[data-zuno=queue] [data-zuno=queue-row][data-section="up-next"]');
                if (first?.getAttribute("data-entry-id") !== wanted) return requestAnimationFrame(frame);
                // The clock when the frame runs: a frame's own time is when it began, which can be
                // before the change when the change's task held the frame back.
                const redraw = performance.now() - start;
                // Long tasks are reported after they end: give the observer a moment.
                setTimeout(() => {
                  observer.disconnect();
                  const longest = Math.max(0, ...tasks.filter((task) => task.start + task.duration > start).map((task) => task.duration));
                  // The tasks after the event's own (a redraw the page runs later).
                  const later = Math.max(0, ...tasks.filter((task) => task.start >= eventEnd).map((task) => task.duration));
                  resolve({ longest, later, redraw, parse: parsedAt - start, ownRedraw, bytes: text.length });
                }, 300);
              };
              requestAnimationFrame(frame);
            }, 50);
          }),
        kind,
      );
    const change = await queueChange("reversed");
    await expect(list.locator("[data-zuno=queue-row][aria-current=true]")).toBeVisible();
    const trackChanges = [];
    for (let i = 0; i < 5; i++) {
      trackChanges.push(await queueChange("next"));
      await expect(list.locator("[data-zuno=queue-row][aria-current=true]")).toBeVisible();
    }

    console.log(`queue ${size}: first paint of /queue ${firstPaint.toFixed(1)} ms`);
    // A frame start gap of more than one and a half frames is a frame drawn late (or dropped):
    // its share shows how far the p95 is from the goal, which the gaps' p95 alone cannot.
    const late = scrolling.starts.filter((gap) => gap > 1.5 * 16.7).length;
    console.log(`queue ${size}: scrolling, frame start gaps: ${figures(scrolling.starts)}; ${late} late (${((100 * late) / scrolling.starts.length).toFixed(1)} %)`);
    console.log(`queue ${size}: scrolling ${figures(scrolling.gaps)}; tracks_by_ids ${((lookups * 1000) / scrolling.ms).toFixed(1)} calls/s (largest ${biggestLookup} ids)`);
    console.log(
      `queue ${size}: whole-queue change: longest task ${change.longest.toFixed(1)} ms (the event's task: JSON parse ${change.parse.toFixed(1)} ms of ${(change.bytes / 1e6).toFixed(1)} MB, then the page's redraw ${change.ownRedraw.toFixed(1)} ms; the longest task after it ${change.later.toFixed(1)} ms), redrawn frame after ${change.redraw.toFixed(1)} ms`,
    );
    const median = (values: number[]) => percentile(values, 0.5).toFixed(1);
    console.log(
      `queue ${size}: track change, median of ${trackChanges.length}: longest task ${median(trackChanges.map((one) => one.longest))} ms (JSON parse ${median(trackChanges.map((one) => one.parse))} ms, the page's redraw in the event's task ${median(trackChanges.map((one) => one.ownRedraw))} ms; the longest task after it ${median(trackChanges.map((one) => one.later))} ms), redrawn frame after ${median(trackChanges.map((one) => one.redraw))} ms`,
    );
  });
}
