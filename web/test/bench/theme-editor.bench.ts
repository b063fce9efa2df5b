// The theme editor in Chromium against the fake core: a colour typed into a hex field (each key,
// each at another point of a frame) and a colour picked in the system picker, each to the next
// frame, by which the preview and the contrast badges are redrawn; and the Appearance tab with
// twenty themes' miniatures, from the tab's click to the frame that draws them. With
// ZUNO_BENCH_TRACE naming a folder, three more openings of the tab and twelve more typed colours
// are each recorded in a Chromium performance trace there, and where their main-thread time went
// is printed by kind.
import type { Page } from "@playwright/test";

import { expect, test } from "../browser/fixtures";
import { traced } from "./traced-run";

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[]) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} samples)`;

interface Probe {
  keys: number[];
}

/** Shows another tab, then Appearance; resolves with the click to the frame after twenty
 * miniatures, and to the frame after every section of the tab is in the page. */
async function openAppearance(page: Page): Promise<[number, number]> {
  await page.getByRole("tab", { name: "General" }).click();
  await expect(page.locator('[data-zuno="theme-card"]')).toHaveCount(0);
  return page.evaluate(
    () =>
      new Promise<[number, number]>((resolve) => {
        const tab = [...document.querySelectorAll('[role="tab"]')].find((each) => each.textContent?.trim() === "Appearance") as HTMLElement;
        const start = performance.now();
        let cards = 0;
        const check = () => {
          if (cards === 0 && document.querySelectorAll('[data-zuno="theme-card"]').length >= 20) {
            requestAnimationFrame(() => (cards = performance.now() - start));
          }
          if (document.getElementById("setting-background")) {
            requestAnimationFrame(() => {
              const all = performance.now() - start;
              resolve([cards || all, all]);
            });
          } else requestAnimationFrame(check);
        };
        tab.click();
        requestAnimationFrame(check);
      }),
  );
}

test("theme editor: colours typed and picked, and the Appearance tab with twenty themes", async ({ page, fake, product }) => {
  void fake;
  test.setTimeout(180_000);
  // Wide enough for the settings at their full width beside the side panel: the editor's preview
  // stands beside its fields, as it is drawn at each key.
  await page.setViewportSize({ width: 1760, height: 900 });
  await page.addInitScript(() => {
    // Twelve themes of the user's own beside the eight built-in ones.
    const themes = (window as unknown as { __ZUNO_FAKE__: { core: { state: { themes: { catalog: { themes: Record<string, unknown>[] } } } } } }).__ZUNO_FAKE__.core.state.themes.catalog.themes;
    const base = themes[0]!;
    for (let n = 0; n < 12; n++) themes.push({ ...structuredClone(base), id: `mine-${n}`, name: `Mine ${n}` });
    const probe: Probe = { keys: [] };
    (window as unknown as { __probe: Probe }).__probe = probe;
    document.addEventListener(
      "keydown",
      (event) => {
        if (!(event.target as Element | null)?.closest('[data-zuno="color-field"]')) return;
        const start = performance.now();
        // The key's input and its render run before the next frame, whose callbacks run before it paints.
        requestAnimationFrame(() => probe.keys.push(performance.now() - start));
      },
      true,
    );
  });
  await page.goto(`${product}/settings?section=general`);
  await expect(page.locator('[data-zuno="settings"]')).toBeVisible({ timeout: 30_000 });

  // The tab: click to the frame after twenty miniatures are in the page.
  const tabTimes: number[] = [];
  const wholeTabTimes: number[] = [];
  for (let round = 0; round < 20; round++) {
    const [cards, whole] = await openAppearance(page);
    tabTimes.push(cards);
    wholeTabTimes.push(whole);
  }
  await traced(page, "appearance-tab", async () => {
    for (let round = 0; round < 3; round++) await openAppearance(page);
  });

  await page.getByRole("button", { name: "Create New Theme" }).click();
  const field = page.locator('[data-zuno="color-field"][data-token="muted-foreground"] input[type="text"]');
  await field.focus();
  const colours = ["#8a8a8a", "#e0e0e0", "#505050", "#c4c4c4"];
  let typed = 0;
  const typeColours = async () => {
    for (let round = 0; round < 12; round++) {
      await field.press("Control+a");
      for (const char of colours[round % colours.length]!) {
        // A user's key lands anywhere in a frame, as a picked colour does: each key comes at
        // another point after a frame's start (0 to 14 ms, and the trip back from the page),
        // rather than at whatever point the frames of the key before leave it.
        await page.evaluate((ms) => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, ms))), (typed++ * 5) % 15);
        await page.keyboard.press(char, { delay: 30 });
      }
    }
  };
  await typeColours();
  await expect(page.locator('[data-zuno="theme-builder"] [data-zuno="theme-preview"]')).toBeVisible();

  // Picked: the picker's input event to the frame after the redraw.
  const picks = await page.evaluate(async () => {
    const input = document.querySelector('[data-zuno="color-field"][data-token="muted"] input[type="color"]') as HTMLInputElement;
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
    const times: number[] = [];
    const work: number[] = [];
    for (let n = 0; n < 60; n++) {
      const grey = (n * 4 + 40).toString(16).padStart(2, "0");
      // A user's pick lands anywhere in a frame: each input comes at another point after a frame's
      // start (0 to 14 ms), so the figure is the wait for the frame that shows it, not a whole frame.
      await new Promise<void>((resolve) => setTimeout(resolve, (n * 5) % 15));
      const start = performance.now();
      setter.call(input, `#${grey}${grey}${grey}`);
      input.dispatchEvent(new Event("input", { bubbles: true }));
      // The page's own work: React renders a discrete event's update before the dispatch returns.
      work.push(performance.now() - start);
      await new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));
      times.push(performance.now() - start);
    }
    return { times, work };
  });
  const probe = await page.evaluate(() => (window as unknown as { __probe: Probe }).__probe);
  await field.focus();
  await traced(page, "colour-typed", typeColours);
  console.log(`colour typed, key to the next frame (preview and badges redrawn): ${figures(probe.keys)}`);
  console.log(`colour picked, input to the next frame (preview and badges redrawn): ${figures(picks.times)}`);
  console.log(`colour picked, the page's own work for the input (render and effects): ${figures(picks.work)}`);
  console.log(`Appearance tab with 20 themes, click to the frame that draws the miniatures: ${figures(tabTimes)}`);
  console.log(`Appearance tab with 20 themes, click to the frame with every section in the page: ${figures(wholeTabTimes)}`);
  // Of twenty openings the 95th percentile is the slowest, which is the first: the tab's code and
  // styles run for the first time there.
  console.log(`Appearance tab with 20 themes, the first opening: ${tabTimes[0]!.toFixed(1)} ms; the other openings: ${figures(tabTimes.slice(1))}`);
});
