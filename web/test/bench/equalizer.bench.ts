// The Audio tab's equaliser in the full browser against the fake core: a band dragged by the
// pointer for 3 s (frame gaps p50 and p95, measured in each frame's callback and by the frames'
// own times with the frames missed, the longest task, and every `update_settings` the drag
// sent with the shortest gap between two of them), then the Audio tab from the click on its tab
// to its sections drawn, twenty times (p50 and p95). With ZUNO_BENCH_TRACE naming a folder, 1.5 s
// more of the drag is recorded in a Chromium trace. Goals: frame p95 at most 16.7 ms, at most
// one save per 150 ms; the tab drawn within 100 ms at p95.
import { expect, test } from "../browser/fixtures";
import { settingsUrl } from "../browser/settings/settings-deep-link";
import { traced } from "./traced-run";

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};

const dragMs = 3000;

interface Probe {
  gaps: number[];
  /** The gaps between the frames' own times (the time each animation frame is given). */
  frameGaps: number[];
  longest: number;
  saves: number[];
  running: boolean;
}

test("equalizer: frame times and saves while a band is dragged", async ({ page, fake, product }) => {
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.goto(settingsUrl(product, { section: "audio" }));
  const band = page.locator("[data-zuno=equalizer-band]").nth(1);
  await expect(band).toBeVisible({ timeout: 20_000 });
  await expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 15_000 });
  await band.scrollIntoViewIfNeeded();
  const box = (await band.boundingBox())!;
  const y = box.y + box.height / 2;

  // Frame gaps, long tasks and the moment of every new update_settings call, recorded in the page.
  await page.evaluate(() => {
    const probe: Probe = { gaps: [], frameGaps: [], longest: 0, saves: [], running: true };
    (window as unknown as { __eqProbe: Probe }).__eqProbe = probe;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) probe.longest = Math.max(probe.longest, entry.duration);
    }).observe({ type: "longtask" });
    // The moment the fake core takes each call: its call log's own push, timed.
    const calls = (window as unknown as { __ZUNO_FAKE__: { core: { calls: { command: string }[] } } }).__ZUNO_FAKE__.core.calls;
    calls.push = (...records: { command: string }[]) => {
      for (const record of records) if (record.command === "update_settings" && probe.running) probe.saves.push(performance.now());
      return Array.prototype.push.apply(calls, records);
    };
    let last = performance.now();
    let lastFrame: number | null = null;
    const step = (frame: number) => {
      const now = performance.now();
      probe.gaps.push(now - last);
      last = now;
      if (lastFrame !== null) probe.frameGaps.push(frame - lastFrame);
      lastFrame = frame;
      if (probe.running) requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });

  await page.mouse.move(box.x + box.width / 2, y);
  const downAt = await page.evaluate(() => performance.now());
  await page.mouse.down();
  const end = Date.now() + dragMs;
  for (let sweep = 0; Date.now() < end; sweep++) {
    const to = sweep % 2 === 0 ? box.x + box.width * 0.9 : box.x + box.width * 0.1;
    await page.mouse.move(to, y, { steps: 40 });
  }
  await page.mouse.up();
  const upAt = await page.evaluate(() => performance.now());
  await page.waitForTimeout(300);
  const probe = await page.evaluate(() => {
    const held = (window as unknown as { __eqProbe: Probe }).__eqProbe;
    held.running = false;
    return { gaps: held.gaps.slice(1), frameGaps: held.frameGaps, longest: held.longest, saves: held.saves };
  });
  const heldMs = upAt - downAt;
  const saveGaps = probe.saves.slice(1).map((at, index) => at - probe.saves[index]!);
  // The release may save once more right after the last throttled save.
  const throttled = saveGaps.slice(0, -1);
  console.log(
    `equalizer drag: ${probe.gaps.length} frames over ${heldMs.toFixed(0)} ms held; frame gap p50 ${percentile(probe.gaps, 0.5).toFixed(2)} ms p95 ${percentile(probe.gaps, 0.95).toFixed(2)} ms (goal: p95 <= 16.7); longest task ${probe.longest.toFixed(1)} ms`,
  );
  // The same frames by their own times: a gap of more than one and a half frame periods is a
  // frame the browser did not draw; the rest of the spread above is when each callback ran.
  const period = percentile(probe.frameGaps, 0.5);
  const missed = probe.frameGaps.filter((gap) => gap > period * 1.5).length;
  console.log(
    `equalizer drag frames by their own times: p50 ${period.toFixed(2)} ms p95 ${percentile(probe.frameGaps, 0.95).toFixed(2)} ms; ${missed} of ${probe.frameGaps.length} frames missed`,
  );
  console.log(
    `equalizer saves: ${probe.saves.length} update_settings in ${heldMs.toFixed(0)} ms held (goal: at most ${Math.floor(heldMs / 150) + 2}, one per 150 ms and the release); shortest gap between throttled saves ${throttled.length > 0 ? Math.min(...throttled).toFixed(1) : "-"} ms`,
  );
  expect(probe.saves.length).toBeGreaterThan(0);
  const stored = (await fake.argsOf("update_settings")).at(-1)?.update as { value: { eqPreset: string } };
  expect(stored.value.eqPreset).toBe("custom1");

  // With ZUNO_BENCH_TRACE: 1.5 s more of the same drag, recorded. The band is found again: the
  // edit's custom slot may have moved it.
  await traced(page, "equalizer-drag", async () => {
    const again = (await band.boundingBox())!;
    const at = again.y + again.height / 2;
    await page.mouse.move(again.x + again.width / 2, at);
    await page.mouse.down();
    const tracedEnd = Date.now() + dragMs / 2;
    for (let sweep = 0; Date.now() < tracedEnd; sweep++) {
      const to = sweep % 2 === 0 ? again.x + again.width * 0.9 : again.x + again.width * 0.1;
      await page.mouse.move(to, at, { steps: 40 });
    }
    await page.mouse.up();
  });
});

test("equalizer: the Audio tab from its click to drawn", async ({ page, fake, product }) => {
  void fake;
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.goto(settingsUrl(product, { section: "general" }));
  await expect(page.locator("#setting-language")).toBeVisible({ timeout: 20_000 });
  await expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 15_000 });
  const times: number[] = [];
  for (let round = 0; round < 21; round++) {
    const ms = await page.evaluate(
      () =>
        new Promise<number>((resolve) => {
          const tab = [...document.querySelectorAll<HTMLElement>("[data-zuno=settings] [role=tab]")].find((element) => element.textContent === "Audio")!;
          const drawn = () => document.querySelectorAll("[data-zuno=equalizer-band]").length === 10;
          const start = performance.now();
          // Drawn: the sections are in the document and a frame has been painted with them.
          const afterPaint = () => requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0));
          const observer = new MutationObserver(() => {
            if (!drawn()) return;
            observer.disconnect();
            afterPaint();
          });
          observer.observe(document.body, { childList: true, subtree: true });
          tab.click();
          if (drawn()) {
            observer.disconnect();
            afterPaint();
          }
        }),
    );
    // The first round loads the tab's code for the first time: kept out of the figures.
    if (round > 0) times.push(ms);
    await page.locator("[data-zuno=settings] [role=tab]", { hasText: "General" }).click();
    await expect(page.locator("#setting-language")).toBeVisible();
  }
  console.log(`equalizer tab: Audio tab from click to drawn over ${times.length} rounds: p50 ${percentile(times, 0.5).toFixed(1)} ms p95 ${percentile(times, 0.95).toFixed(1)} ms (goal: p95 <= 100)`);
  expect(times).toHaveLength(20);
});
