// A 10,000-item playlist's page over the fake core: frame times while its table scrolls at 100
// rows per 16.7 ms; frame times and long tasks while 50 selected rows are dragged over the table
// for 5 s (down to its lower edge, where the drag scrolls it, and back); and the time from
// Alt+Down to the moved block drawn at its new place, beside the time of the move command itself.
// Frame times are the gaps between the animation frame callbacks, and between the frames' own
// start times (which move only when a frame is late or dropped; the late ones are counted).
// With ZUNO_BENCH_TRACE naming a folder, the scroll and the drag run once more, each recorded in
// a Chromium performance trace there, and where their main-thread time went is printed by kind,
// with the main-thread work of each frame.
import { join } from "node:path";
import type { Locator, Page } from "@playwright/test";

import { expect, test } from "../browser/fixtures";
import { playlistScene } from "../browser/collections/playlist-scene";
import { breakdownLines, traceBreakdown } from "./trace-breakdown";

const tracePath = process.env.ZUNO_BENCH_TRACE;
const traceCategories = ["devtools.timeline", "disabled-by-default-devtools.timeline", "disabled-by-default-devtools.timeline.frame", "blink.user_timing", "v8.execute"];

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[], unit = "frames") => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} ${unit})`;
// A frame start gap of more than one and a half frames is a frame drawn late (or dropped).
const lateFrames = (starts: number[]) => {
  const late = starts.filter((gap) => gap > 1.5 * 16.7).length;
  return `${late} late (${((100 * late) / Math.max(1, starts.length)).toFixed(1)} %)`;
};
const count = 10_000;

interface Frames {
  gaps: number[];
  starts: number[];
}

/** The table scrolled from top to bottom at a steady 100 rows per 16.7 ms, set from the clock at
 * each frame (a late frame jumps further). The end is read once: a layout read in each step would
 * force the layout of what the page drew for the scroll before, inside the benchmark's callback,
 * and time the benchmark's read where a user's scroll reads nothing. */
const scrollThrough = (table: Locator) =>
  table.evaluate(
    (box) =>
      new Promise<Frames>((resolve) => {
        const gaps: number[] = [];
        const starts: number[] = [];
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
          if (top >= end) return resolve({ gaps: gaps.slice(1), starts: starts.slice(1) });
          top = ((now - start) * 5_200) / 16.7;
          box.scrollTop = top;
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
  );

/** Frame gaps and the long tasks (their durations) over the next `ms`. */
const watchFrames = (page: Page, ms: number) =>
  page.evaluate(
    (duration) =>
      new Promise<Frames & { longTasks: number[] }>((resolve) => {
        const longTasks: number[] = [];
        const observer = new PerformanceObserver((list) => list.getEntries().forEach((entry) => longTasks.push(entry.duration)));
        observer.observe({ type: "longtask" });
        const gaps: number[] = [];
        const starts: number[] = [];
        let last = performance.now();
        let lastStart = Number.NaN;
        const end = last + duration;
        const step = (frameStart: number) => {
          const now = performance.now();
          gaps.push(now - last);
          starts.push(frameStart - lastStart);
          last = now;
          lastStart = frameStart;
          if (now >= end) {
            observer.disconnect();
            return resolve({ gaps: gaps.slice(1), starts: starts.slice(1), longTasks });
          }
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
    ms,
  );

/** Runs `run` once more in a trace named `name` when ZUNO_BENCH_TRACE names a folder, and prints
 * where the main thread's time went. */
async function traced(page: Page, name: string, run: () => Promise<unknown>) {
  const browser = page.context().browser();
  if (!tracePath || !browser) return;
  const file = join(tracePath, `${name.replaceAll(" ", "-")}.json`);
  await browser.startTracing(page, { path: file, categories: traceCategories });
  await run();
  await browser.stopTracing();
  for (const line of breakdownLines(`${name} (traced)`, traceBreakdown(file))) console.log(line);
}

test("playlist page: scrolling, a 50-row drag and Alt+Down over 10,000 items", async ({ page, fake, product }) => {
  test.setTimeout(120_000);
  await playlistScene(page, { tracks: count, playlists: [{ name: "Ten thousand", trackIds: Array.from({ length: count }, (_, i) => i + 1) }] });
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto(`${product}/playlists/1`);
  const table = page.locator("[data-zuno=playlist-items]");
  const row = (index: number) => page.locator(`[data-zuno=playlist-item-row][data-index="${index}"]`);
  await expect(row(0)).toBeVisible({ timeout: 30_000 });

  const scrolling = await scrollThrough(table);
  await traced(page, "playlist page scrolling", async () => {
    await table.evaluate((box) => box.scrollTo({ top: 0 }));
    await expect(row(0)).toBeVisible();
    await scrollThrough(table);
  });
  await table.evaluate((box) => box.scrollTo({ top: 0 }));
  await expect(row(0)).toBeVisible();

  // 50 rows selected, one of them lifted where the table is in view, and moved down and up over
  // the table for 5 s, into the bands at its edges where the drag scrolls it.
  await row(0).click();
  for (let i = 0; i < 4; i++) await page.keyboard.press("Shift+PageDown");
  for (let i = 0; i < 9; i++) await page.keyboard.press("Shift+ArrowDown");
  await expect(page.locator("[data-zuno=playlist-item-row][aria-selected=true]")).not.toHaveCount(0);
  const dragOver = async () => {
    await table.evaluate((box) => box.scrollTo({ top: 0 }));
    await table.evaluate((box) => box.scrollIntoView({ block: "start" }));
    await expect(row(3)).toHaveAttribute("aria-selected", "true");
    const start = (await row(3).boundingBox())!;
    const shown = (await table.boundingBox())!;
    const viewport = page.viewportSize()!;
    // From the lifted row's middle to just above the table's lower edge (or the window's).
    const span = Math.min(shown.y + shown.height, viewport.height) - (start.y + start.height / 2) - 4;
    const watch = watchFrames(page, 5_000);
    await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2);
    await page.mouse.down();
    await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2 + 10, { steps: 5 });
    await expect(page.locator("[data-zuno=drag-overlay]")).toBeVisible();
    const began = Date.now();
    for (let i = 0; Date.now() - began < 4_800; i++) {
      const y = start.y + start.height / 2 + (Math.abs((i % 80) - 40) * span) / 40;
      await page.mouse.move(start.x + start.width / 2, y, { steps: 2 });
    }
    const frames = await watch;
    await page.keyboard.press("Escape");
    await page.mouse.up();
    await expect(page.locator("[data-zuno=drag-overlay]")).toHaveCount(0);
    return frames;
  };
  const drag = await dragOver();
  await traced(page, "playlist page dragging", dragOver);

  // Alt+Down on row k, twenty times: from the key to the frame that draws the item at k + 1.
  const moves: number[] = [];
  for (let k = 100; k < 120; k++) {
    await table.evaluate((box, index) => box.scrollTo({ top: Math.max(0, (index - 3) * 52) }), k);
    await row(k).click();
    const itemId = await row(k).getAttribute("data-item-id");
    const timing = await page.evaluate(
      ([index, item]) =>
        new Promise<number>((resolve) => {
          const box = document.querySelector<HTMLElement>("[data-zuno=playlist-items]")!;
          const begin = performance.now();
          box.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowDown", altKey: true, bubbles: true, cancelable: true }));
          const check = () => {
            const moved = document.querySelector(`[data-zuno=playlist-item-row][data-index="${index + 1}"]`);
            if (moved?.getAttribute("data-item-id") === item) return resolve(performance.now() - begin);
            requestAnimationFrame(check);
          };
          requestAnimationFrame(check);
        }),
      [k, itemId] as const,
    );
    moves.push(timing);
  }
  const moveCalls = (await fake.argsOf("playlist_move_items")).length;

  console.log(`playlist page scrolling: ${figures(scrolling.gaps)}`);
  console.log(`playlist page scrolling, frame start gaps: ${figures(scrolling.starts)}; ${lateFrames(scrolling.starts)}`);
  console.log(`playlist page dragging 50 rows: ${figures(drag.gaps)}; tasks over 50 ms: ${drag.longTasks.filter((ms) => ms > 50).length} (longest ${Math.max(0, ...drag.longTasks).toFixed(0)} ms)`);
  console.log(`playlist page dragging 50 rows, frame start gaps: ${figures(drag.starts)}; ${lateFrames(drag.starts)}`);
  console.log(`playlist page Alt+Down to the moved row drawn: ${figures(moves, "moves")} over ${moveCalls} move commands (the fake core answers at once)`);
  expect(moves).toHaveLength(20);
});
