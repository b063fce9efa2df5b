// The health screen's Matches tab against the fake core, with 1,000 songs to review of 3
// candidates each. With 50 pages loaded while a run is going, the review is read again every 4
// seconds (all 50 pages): the long tasks of the page meanwhile (goal: none above 50 ms). Then,
// with no run going, one more page: from the core's answer (held, then released) to the frame
// that draws its rows (goal p95 at most 50 ms).
import type { Page } from "@playwright/test";

import { expect, test, type FakeCoreControl } from "../browser/fixtures";
import { settingsWith, startWith } from "../browser/seeded-settings";
import type { FakeCore } from "../fake-core/fake-core";
import { emptyMatches, fakeCandidate, fakeEnrichStatus, fakeMatchStatus, fakeReviewRow, type FakeMatches } from "../fake-core/online-matches";

test.use({ seed: false });

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[]) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} samples)`;
const samples = 20;
const pageSize = 20;

/** A song to review with three candidates, one of which differs in album and length. */
const song = (id: number) =>
  fakeReviewRow(
    id,
    [
      fakeCandidate(`mb-${id}-a`, 0.89, { title: `Song ${id}`, artist: `Artist ${id % 50}` }),
      fakeCandidate(`mb-${id}-b`, 0.72, { title: `Song ${id}`, artist: `Artist ${id % 50}`, album: `Live ${id % 30}`, lengthMs: 215_000 }),
      fakeCandidate(`mb-${id}-c`, 0.41, { title: `Song ${id} (remix)`, artist: `Artist ${id % 50}`, album: null, year: null, lengthMs: null }),
    ],
    { title: `Song ${id}`, artist: `Artist ${id % 50}`, album: `Album ${id % 80}` },
  );

const rows = (page: Page) => page.locator("[data-zuno=library-health] [data-zuno-part=match-row]");

async function open(page: Page, fake: FakeCoreControl, product: string, songs: number, running: boolean) {
  const settings = settingsWith({ online: { enabled: true, tagMatching: true } });
  await startWith(page, fake, settings);
  await fake.beforeLoad("setSettings", settings);
  const scene: FakeMatches = {
    ...emptyMatches(),
    status: fakeMatchStatus({ available: true, running, run: { examined: 5_000, accepted: 0, review: songs, none: 0, failed: 0, stopped: null }, pending: songs, untried: 95_000 }),
    review: { pending: Array.from({ length: songs }, (_, i) => song(i + 1)), auto: [], confirmed: [] },
    enrich: fakeEnrichStatus("working"),
  };
  await page.addInitScript((s: FakeMatches) => {
    Object.assign((window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state.matches, s);
  }, scene);
  await page.goto(`${product}/health?tab=matches`);
  await expect(rows(page)).toHaveCount(pageSize, { timeout: 30_000 });
}

/** Presses "Show more" until `pages` pages are drawn. */
async function loadPages(page: Page, pages: number) {
  for (let loaded = 1; loaded < pages; loaded++) {
    await page.getByRole("button", { name: "Show more" }).click();
    await expect(rows(page)).toHaveCount((loaded + 1) * pageSize, { timeout: 30_000 });
  }
}

test("matches: 50 pages while a run goes, read again every 4 s, without a task above 50 ms", async ({ page, fake, product }) => {
  test.setTimeout(240_000);
  await page.setViewportSize({ width: 1400, height: 900 });
  await open(page, fake, product, 1_000, true);
  await loadPages(page, 50);
  await page.evaluate(() => {
    const probe = window as unknown as { __longTasks: number[] };
    probe.__longTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) probe.__longTasks.push(entry.duration);
    }).observe({ type: "longtask" });
  });
  // Three reads of all 50 pages.
  const before = (await fake.argsOf("online_match_review")).length;
  await expect.poll(async () => (await fake.argsOf("online_match_review")).length, { timeout: 60_000 }).toBeGreaterThanOrEqual(before + 150);
  const longTasks = await page.evaluate(() => (window as unknown as { __longTasks: number[] }).__longTasks);
  const over = longTasks.filter((ms) => ms > 50);
  const longest = longTasks.length === 0 ? "none" : `${Math.max(...longTasks).toFixed(1)} ms`;
  console.log(`matches refetch of 50 pages every 4 s while running (3 reads): ${over.length} tasks above 50 ms, longest ${longest} (goal: none above 50 ms)`);
});

test("matches: one more page from its answer to drawn, over 50 pages", async ({ page, fake, product }) => {
  test.setTimeout(240_000);
  await page.setViewportSize({ width: 1400, height: 900 });
  await open(page, fake, product, 1_000 + samples * pageSize, false);
  await loadPages(page, 50);
  const drawn: number[] = [];
  for (let i = 1; i <= samples; i++) {
    const expected = (50 + i) * pageSize;
    await fake.hold("online_match_review");
    const asked = (await fake.argsOf("online_match_review")).length;
    await page.getByRole("button", { name: "Show more" }).click();
    await expect.poll(async () => (await fake.argsOf("online_match_review")).length).toBe(asked + 1);
    drawn.push(
      await page.evaluate(
        (count) =>
          new Promise<number>((resolve) => {
            const start = performance.now();
            const watch = (time: number) => {
              if (document.querySelectorAll("[data-zuno=library-health] [data-zuno-part=match-row]").length >= count) resolve(time - start);
              else requestAnimationFrame(watch);
            };
            (window as unknown as { __ZUNO_FAKE__: { core: { release(c: string): number } } }).__ZUNO_FAKE__.core.release("online_match_review");
            requestAnimationFrame(watch);
          }),
        expected,
      ),
    );
    await expect(rows(page)).toHaveCount(expected);
  }
  console.log(`matches one more page over ${50 * pageSize} songs, answer to drawn: ${figures(drawn)} (goal p95 <= 50 ms)`);
});
