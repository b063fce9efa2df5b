// The track table over the fake core's 100,000 generated rows, every column shown: frame times
// (the gaps between animation frames) while the table scrolls from top to bottom at a steady
// 100 rows per 16.7 ms, and for a second after End and after Home; the pages asked for
// and the JS heap afterwards; and the time from a filter change to the first new row drawn.
// With ZUNO_BENCH_TRACE naming a file, the scroll is recorded in a Chromium performance trace
// there, and where its main-thread time went is printed by kind.
import { expect, test } from "../browser/fixtures";
import { breakdownLines, traceBreakdown } from "./trace-breakdown";

const tracePath = process.env.ZUNO_BENCH_TRACE;
const traceCategories = ["devtools.timeline", "disabled-by-default-devtools.timeline", "disabled-by-default-devtools.timeline.frame", "blink.user_timing", "v8.execute"];

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[]) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} frames)`;

test("track table: frame times, pages, heap and filter latency over 100,000 rows", async ({ page, fake, gallery }) => {
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto(`${gallery}/library/tracks?count=100000&width=80&columns=artist,album,year,genre,added,duration`);
  const table = page.locator('[data-zuno="track-table"]');
  await expect(page.locator('[data-zuno="track-row"][data-index="0"]')).toBeVisible();

  // A steady speed of 100 rows per 16.7 ms, set from the clock at each frame (a late frame
  // jumps further), recording the gap before each frame.
  const browser = page.context().browser();
  if (tracePath && browser) await browser.startTracing(page, { path: tracePath, categories: traceCategories });
  // Besides the gaps between the callbacks (which also move with the work the frame's scroll
  // handlers did before them), the gaps between the frames' own start times, which move only
  // when a frame is late or dropped.
  const { gaps: scrolling, starts: frameStarts } = await table.evaluate(
    (box) =>
      new Promise<{ gaps: number[]; starts: number[] }>((resolve) => {
        const gaps: number[] = [];
        const starts: number[] = [];
        const start = performance.now();
        let last = start;
        let lastStart = Number.NaN;
        const step = (frameStart: number) => {
          const now = performance.now();
          gaps.push(now - last);
          starts.push(frameStart - lastStart);
          last = now;
          lastStart = frameStart;
          if (box.scrollTop + box.clientHeight >= box.scrollHeight - 1) return resolve({ gaps: gaps.slice(1), starts: starts.slice(1) });
          box.scrollTop = ((now - start) * 5_200) / 16.7;
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
  );
  if (tracePath && browser) {
    await browser.stopTracing();
    for (const line of breakdownLines("track table scrolling (traced)", traceBreakdown(tracePath))) console.log(line);
  }

  const framesFor = (ms: number) =>
    page.evaluate(
      (duration) =>
        new Promise<number[]>((resolve) => {
          const gaps: number[] = [];
          let last = performance.now();
          const end = last + duration;
          const step = () => {
            const now = performance.now();
            gaps.push(now - last);
            last = now;
            if (now >= end) return resolve(gaps.slice(1));
            requestAnimationFrame(step);
          };
          requestAnimationFrame(step);
        }),
      ms,
    );
  await page.locator('[data-zuno="track-row"]').first().click();
  const afterEnd = framesFor(1_000);
  await page.keyboard.press("Home");
  await page.keyboard.press("End");
  const endGaps = await afterEnd;
  await expect(page.locator('[data-zuno="track-row"][data-index="99999"]')).toBeVisible();
  const afterHome = framesFor(1_000);
  await page.keyboard.press("Home");
  const homeGaps = await afterHome;
  await expect(page.locator('[data-zuno="track-row"][data-index="0"]')).toBeVisible();

  const pages = (await fake.calls()).filter((c) => c.command === "tracks_page").length;
  const session = await page.context().newCDPSession(page);
  await session.send("HeapProfiler.collectGarbage");
  const { usedSize } = await session.send("Runtime.getHeapUsage");

  // The filter: from the input event to the frame that first shows a matching row.
  const filterMs = await page.locator("#filter").evaluate(
    (input: HTMLInputElement) =>
      new Promise<number>((resolve) => {
        const start = performance.now();
        const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
        setValue.call(input, "Track 777");
        input.dispatchEvent(new Event("input", { bubbles: true }));
        const check = () => {
          const first = document.querySelector('[data-zuno="track-row"][data-index="0"]');
          if (first?.textContent?.includes("Track 777")) return resolve(performance.now() - start);
          requestAnimationFrame(check);
        };
        requestAnimationFrame(check);
      }),
  );

  console.log(`track table scrolling: ${figures(scrolling)}`);
  console.log(`track table scrolling, frame start gaps: ${figures(frameStarts)}`);
  console.log(`track table after End: ${figures(endGaps)}`);
  console.log(`track table after Home: ${figures(homeGaps)}`);
  console.log(`track table pages asked for: ${pages} of 500; JS heap afterwards ${(usedSize / 1_048_576).toFixed(1)} MiB`);
  console.log(`track table filter change to first new row: ${filterMs.toFixed(0)} ms`);
  expect(scrolling.length).toBeGreaterThan(0);
});
