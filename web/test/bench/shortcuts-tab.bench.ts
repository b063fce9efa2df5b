// The Shortcuts tab with every action the shell registers, from the click on its tab to its rows
// drawn, twenty times after a first load (p50 and p95). Goal: drawn within 100 ms at p95.
import { expect, test } from "../browser/fixtures";
import { settingsUrl } from "../browser/settings/settings-deep-link";

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};

test("shortcuts tab: from its click to drawn", async ({ page, fake, product }) => {
  void fake;
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.goto(settingsUrl(product, { section: "general" }));
  await expect(page.locator("#setting-language")).toBeVisible({ timeout: 20_000 });
  await expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 15_000 });
  const times: number[] = [];
  let rows = 0;
  for (let round = 0; round < 21; round++) {
    const [ms, drawnRows] = await page.evaluate(
      () =>
        new Promise<[number, number]>((resolve) => {
          const tab = [...document.querySelectorAll<HTMLElement>("[data-zuno=settings] [role=tab]")].find((element) => element.textContent === "Shortcuts")!;
          const count = () => document.querySelectorAll("[data-zuno-part=shortcut-row]").length;
          const drawn = () => count() > 0 && document.querySelectorAll("[data-zuno-part=global-row]").length === 5;
          const start = performance.now();
          const afterPaint = () => requestAnimationFrame(() => setTimeout(() => resolve([performance.now() - start, count()]), 0));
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
    // The first round loads the tab's code and the system-wide status: kept out of the figures.
    if (round > 0) times.push(ms);
    rows = drawnRows;
    await page.locator("[data-zuno=settings] [role=tab]", { hasText: "General" }).click();
    await expect(page.locator("#setting-language")).toBeVisible();
  }
  console.log(`shortcuts tab: ${rows} in-app rows, from click to drawn over ${times.length} rounds: p50 ${percentile(times, 0.5).toFixed(1)} ms p95 ${percentile(times, 0.95).toFixed(1)} ms (goal: p95 <= 100)`);
  expect(times).toHaveLength(20);
});
