// The album grid over the fake core's 10,000 generated albums, pulled whole by its loader: the
// time from navigation until all 20 pages are in, frame times (the gaps between animation
// frames) while the grid scrolls from top to bottom at a steady speed and for a second after End
// and after Home, the longest task seen while scrolling, and the JS heap afterwards.
import { expect, test } from "../browser/fixtures";

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[]) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} frames)`;

test("album grid: load, frame times, longest task and heap over 10,000 albums", async ({ page, fake, gallery }) => {
  await page.setViewportSize({ width: 1400, height: 900 });
  // The first frame that shows the whole list, and every long task, from the page's own start.
  await page.addInitScript(() => {
    const seen = window as unknown as { __allIn?: number; __longTasks: { start: number; duration: number }[] };
    seen.__longTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) seen.__longTasks.push({ start: entry.startTime, duration: entry.duration });
    }).observe({ type: "longtask", buffered: true });
    const watch = () => {
      if (document.getElementById("loaded")?.textContent === "10000/10000") seen.__allIn = performance.now();
      else requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  });
  await page.goto(`${gallery}/library/albums?albums=10000&artists=97&width=80`);
  await expect(page.locator("#loaded")).toHaveText("10000/10000", { timeout: 60_000 });
  const allIn = await page.evaluate(() => (window as unknown as { __allIn: number }).__allIn);
  const pages = (await fake.calls()).filter((c) => c.command === "albums_page").length;
  const box = page.locator("[data-zuno-part=albums]");

  // A steady speed of 40 px per ms (a row of tiles every 5 ms or so), set from the clock at each
  // frame (a late frame jumps further), recording the gap before each frame.
  const scrollStart = await page.evaluate(() => performance.now());
  const scrolling = await box.evaluate(
    (element) =>
      new Promise<number[]>((resolve) => {
        const gaps: number[] = [];
        const start = performance.now();
        let last = start;
        const step = () => {
          const now = performance.now();
          gaps.push(now - last);
          last = now;
          if (element.scrollTop + element.clientHeight >= element.scrollHeight - 1) return resolve(gaps.slice(1));
          element.scrollTop = (now - start) * 40;
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
  );
  const scrollEnd = await page.evaluate(() => performance.now());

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
  // The grid's own box takes the keys, as after a click into it.
  await box.evaluate((element) => {
    element.scrollTop = 0;
    element.tabIndex = -1;
    element.focus();
  });
  const afterEnd = framesFor(1_000);
  await page.keyboard.press("End");
  const endGaps = await afterEnd;
  await expect(page.getByRole("list", { name: "Albums" }).locator('> li[aria-posinset="10000"]')).toBeVisible();
  const afterHome = framesFor(1_000);
  await page.keyboard.press("Home");
  const homeGaps = await afterHome;
  await expect(page.getByRole("list", { name: "Albums" }).locator('> li[aria-posinset="1"]')).toBeVisible();

  const longTasks = await page.evaluate(() => (window as unknown as { __longTasks: { start: number; duration: number }[] }).__longTasks);
  const whileScrolling = longTasks.filter((task) => task.start >= scrollStart && task.start <= scrollEnd);
  const longest = (tasks: { duration: number }[]) => (tasks.length === 0 ? "none above 50 ms" : `${Math.max(...tasks.map((t) => t.duration)).toFixed(0)} ms`);
  const session = await page.context().newCDPSession(page);
  await session.send("HeapProfiler.collectGarbage");
  const { usedSize } = await session.send("Runtime.getHeapUsage");

  console.log(`album grid all ${pages} pages in: ${allIn.toFixed(0)} ms from navigation start`);
  console.log(`album grid scrolling: ${figures(scrolling)}`);
  console.log(`album grid after End: ${figures(endGaps)}`);
  console.log(`album grid after Home: ${figures(homeGaps)}`);
  console.log(`album grid longest task while scrolling: ${longest(whileScrolling)}; while loading and scrolling: ${longest(longTasks)}`);
  console.log(`album grid JS heap afterwards: ${(usedSize / 1_048_576).toFixed(1)} MiB`);
  console.log("album grid goals: p95 frame <= 16.7 ms, no task above 50 ms while scrolling");
  expect(pages).toBe(20);
  expect(scrolling.length).toBeGreaterThan(0);
});
