// A pointer drag over the gallery's track table of 100,000 generated rows and its two targets:
// the frame times (gaps between animation frames) while the drag sweeps for 5 s, the longest
// task meanwhile, and the time from dropping a 50,000-row selection on the tracks target to the
// target's call, beside one `tracks_ids` call of the 5,000 ids a drop carries.
import type { Page } from "@playwright/test";

import { expect, test } from "../browser/fixtures";

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};

const row = (page: Page, index: number) => page.locator(`[data-zuno="track-row"][data-index="${index}"]`);

async function centreOf(page: Page, selector: string) {
  const box = (await page.locator(selector).boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

test("drag: frame times while a drag sweeps, the longest task, and drop to the target's call", async ({ page, fake, gallery }) => {
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.goto(`${gallery}/ui/dnd?count=100000`);
  const table = page.locator('[data-zuno="track-table"]');
  await expect(row(page, 0)).toBeVisible();

  // 50,000 rows selected: the first, then a Shift-click on row 49,999.
  await row(page, 0).click();
  await table.evaluate((box) => (box.scrollTop = 49_999 * 52 - 300));
  await row(page, 49_999).click({ modifiers: ["Shift"] });
  await expect(page.locator("#selected-count")).toHaveText("50000");

  // Lift row 49,999.
  const start = await centreOf(page, '[data-zuno="track-row"][data-index="49999"]');
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(start.x, start.y + 10, { steps: 10 });
  await expect(page.locator('[data-zuno="drag-overlay"]')).toBeVisible();

  // Record frame gaps and long tasks in the page while the pointer sweeps.
  await page.evaluate(() => {
    const probe = { gaps: [] as number[], longest: 0, running: true };
    (window as unknown as { __dragProbe: typeof probe }).__dragProbe = probe;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) probe.longest = Math.max(probe.longest, entry.duration);
    }).observe({ type: "longtask" });
    let last = performance.now();
    const step = () => {
      const now = performance.now();
      probe.gaps.push(now - last);
      last = now;
      if (probe.running) requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
  const tracksTarget = await centreOf(page, "#tracks-target");
  const playlistTarget = await centreOf(page, "#playlist-target");
  const tableBox = (await table.boundingBox())!;
  const waypoints = [
    { x: tableBox.x + tableBox.width / 2, y: tableBox.y + tableBox.height * 0.3 },
    tracksTarget,
    playlistTarget,
    { x: tableBox.x + tableBox.width / 3, y: tableBox.y + tableBox.height * 0.6 },
  ];
  const sweepEnd = Date.now() + 5_000;
  for (let i = 0; Date.now() < sweepEnd; i++) {
    const to = waypoints[i % waypoints.length]!;
    await page.mouse.move(to.x, to.y, { steps: 30 });
  }
  const probe = await page.evaluate(() => {
    const held = (window as unknown as { __dragProbe: { gaps: number[]; longest: number; running: boolean } }).__dragProbe;
    held.running = false;
    return { gaps: held.gaps.slice(1), longest: held.longest };
  });
  const idsBeforeDrop = (await fake.argsOf("tracks_ids")).length;

  // The drop: from the release to the target's call.
  await page.mouse.move(tracksTarget.x, tracksTarget.y, { steps: 5 });
  await expect(page.locator("#tracks-target")).toHaveAttribute("data-over", "true");
  await page.evaluate(() => {
    window.addEventListener("pointerup", () => ((window as unknown as { __releasedAt: number }).__releasedAt = performance.now()), { capture: true, once: true });
  });
  await page.mouse.up();
  await expect.poll(() => page.evaluate(() => (window as unknown as { __zunoDrops: unknown[] }).__zunoDrops.length)).toBe(1);
  const drop = await page.evaluate(() => {
    const w = window as unknown as { __releasedAt: number; __zunoDrops: { at: number; payload: { ids: number[] } }[] };
    return { ms: w.__zunoDrops[0]!.at - w.__releasedAt, ids: w.__zunoDrops[0]!.payload.ids.length };
  });
  const idsCalls = (await fake.argsOf("tracks_ids")).length - idsBeforeDrop;

  // One `tracks_ids` call of the same 5,000 ids, alone, through the page's bridge.
  const [dropCall] = await fake.argsOf("tracks_ids");
  const oneCallMs = await page.evaluate(async (args) => {
    const started = performance.now();
    await (window as unknown as { __ZUNO_IPC__: { invoke(c: string, a: unknown): Promise<unknown> } }).__ZUNO_IPC__.invoke("tracks_ids", args);
    return performance.now() - started;
  }, dropCall);

  const gaps = probe.gaps;
  console.log(`drag sweep frames: p50 ${percentile(gaps, 0.5).toFixed(1)} ms p95 ${percentile(gaps, 0.95).toFixed(1)} ms max ${Math.max(...gaps).toFixed(1)} ms (${gaps.length} frames)`);
  console.log(`drag longest task while moving: ${probe.longest > 0 ? `${probe.longest.toFixed(0)} ms` : "none of 50 ms or more"}; tracks_ids calls while moving: ${idsBeforeDrop}`);
  console.log(`drag drop of 50,000 rows to the target's call: ${drop.ms.toFixed(1)} ms with ${idsCalls} tracks_ids call(s) for ${drop.ids} ids; one tracks_ids call alone: ${oneCallMs.toFixed(1)} ms`);
  expect(drop.ids).toBe(5_000);
});
