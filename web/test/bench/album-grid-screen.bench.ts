// The Albums screen of the product page over the fake core's 10,000 generated albums: at each tile
// size (120, 200 and 280 px) the grid scrolls from top to bottom at a steady speed, recording the
// gaps between animation frames and the longest task; then the slider is stepped across its whole
// range, one step at a time, recording the longest task of each step. With ZUNO_BENCH_TRACE
// naming a folder, each size's scroll is recorded in a Chromium performance trace there, and where
// its main-thread time went is printed by kind.
import { join } from "node:path";
import type { Page } from "@playwright/test";

import { catalogueScene } from "../browser/browse/scene";
import { expect, test } from "../browser/fixtures";
import { breakdownLines, traceBreakdown } from "./trace-breakdown";

const tracePath = process.env.ZUNO_BENCH_TRACE;
const traceCategories = ["devtools.timeline", "disabled-by-default-devtools.timeline", "disabled-by-default-devtools.timeline.frame", "blink.user_timing", "v8.execute"];

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[]) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} frames)`;

type Seen = { __longTasks: { start: number; duration: number }[] };
const longTasks = (page: Page) => page.evaluate(() => (window as unknown as Seen).__longTasks);
const now = (page: Page) => page.evaluate(() => performance.now());
const longest = (tasks: { duration: number }[]) => (tasks.length === 0 ? "none above 50 ms" : `${Math.max(...tasks.map((t) => t.duration)).toFixed(0)} ms`);

test("albums screen: frame times and longest tasks over 10,000 albums at each tile size, and on each slider step", async ({ page, fake, product }) => {
  void fake;
  // Recording a trace of each scroll makes the run slower.
  if (tracePath) test.setTimeout(300_000);
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.addInitScript(() => {
    const seen = window as unknown as Seen;
    seen.__longTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) seen.__longTasks.push({ start: entry.startTime, duration: entry.duration });
    }).observe({ type: "longtask", buffered: true });
  });
  await catalogueScene(page, { tracks: 100, albums: 10_000, artists: 97 });
  await page.goto(`${product}/albums`);
  const grid = page.locator("[data-zuno=albums] [data-zuno-part=albums]");
  await expect(page.getByRole("list", { name: "Albums" }).locator("> li").first()).toHaveAttribute("aria-setsize", "10000", { timeout: 60_000 });
  await expect(page.locator("[data-zuno=albums] [data-zuno=screen-header] p")).toHaveText("10,000 albums in your library.");
  // Every page of the list is in before anything is timed.
  await expect.poll(async () => (await fake.argsOf("albums_page")).length, { timeout: 60_000 }).toBe(20);
  const slider = page.locator("[data-zuno=albums]").getByRole("slider", { name: "Tile size" });

  for (const size of [120, 200, 280]) {
    await slider.focus();
    await page.keyboard.press("Home");
    for (let step = 120; step < size; step += 20) await page.keyboard.press("ArrowRight");
    await expect(slider).toHaveAttribute("aria-valuetext", `${size} pixels`);
    await grid.evaluate((element) => {
      element.scrollTop = 0;
    });
    const browser = page.context().browser();
    const traceFile = tracePath && browser ? join(tracePath, `album-grid-${size}.json`) : null;
    if (traceFile) await browser!.startTracing(page, { path: traceFile, categories: traceCategories });
    const start = await now(page);
    // 40 px per ms, set from the clock at each frame, so a late frame jumps further.
    const gaps = await grid.evaluate(
      (element) =>
        new Promise<number[]>((resolve) => {
          const seen: number[] = [];
          const begin = performance.now();
          let last = begin;
          const step = () => {
            const at = performance.now();
            seen.push(at - last);
            last = at;
            if (element.scrollTop + element.clientHeight >= element.scrollHeight - 1) return resolve(seen.slice(1));
            element.scrollTop = (at - begin) * 40;
            requestAnimationFrame(step);
          };
          requestAnimationFrame(step);
        }),
    );
    const end = await now(page);
    if (traceFile) await browser!.stopTracing();
    const tasks = (await longTasks(page)).filter((task) => task.start >= start && task.start <= end);
    console.log(`album grid screen at ${size} px scrolling: ${figures(gaps)}; longest task ${longest(tasks)}`);
    if (traceFile) for (const line of breakdownLines(`album grid screen at ${size} px trace`, traceBreakdown(traceFile))) console.log(line);
    expect(gaps.length).toBeGreaterThan(0);
  }

  // Each slider step draws the grid anew at the new width.
  await grid.evaluate((element) => {
    element.scrollTop = element.scrollHeight / 2;
  });
  await slider.focus();
  await page.keyboard.press("Home");
  const stepTasks: { duration: number }[] = [];
  const stepTimes: number[] = [];
  for (let size = 140; size <= 280; size += 20) {
    const start = await now(page);
    const drawn = await slider.evaluate(
      (element) =>
        new Promise<number>((resolve) => {
          const begin = performance.now();
          element.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowRight", bubbles: true }));
          requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - begin)));
        }),
    );
    await expect(slider).toHaveAttribute("aria-valuetext", `${size} pixels`);
    const end = await now(page);
    stepTimes.push(drawn);
    stepTasks.push(...(await longTasks(page)).filter((task) => task.start >= start && task.start <= end));
  }
  const steps = `p50 ${percentile(stepTimes, 0.5).toFixed(1)} ms p95 ${percentile(stepTimes, 0.95).toFixed(1)} ms (${stepTimes.length} steps)`;
  console.log(`album grid screen slider steps, key to the second frame after it: ${steps}; longest task ${longest(stepTasks)}`);
  console.log("album grid screen goals: p95 frame <= 16.7 ms; no task above 50 ms while scrolling nor on a slider step");
});
