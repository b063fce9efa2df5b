// The compact players over the Tracks screen, against the fake core: from the Ctrl+Shift+M key's
// event to the frame that draws the bar player, and back to the frame that draws the shell (20
// round trips after a first one that loads the bar's module), at the browser's speed and with the
// CPU four times slower, as in the real window on a loaded machine. The fake core's answer resizes
// the viewport to the layout's size as the core's resize would (through the test runner, so a
// little later than a real window's), and the shell shows once the window has its full size.
// Goal: p95 at most 100 ms each way.
import type { Page } from "@playwright/test";

import type { FakeCore } from "../fake-core/fake-core";
import { catalogueScene } from "../browser/browse/scene";
import { expect, test, throttleCpu } from "../browser/fixtures";

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[]) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} samples)`;

/** From the next key's event to the frame (the time its callbacks run) in which `wanted` is drawn. */
async function switchTo(page: Page, wanted: string): Promise<number> {
  await page.evaluate((selector) => {
    const marks: { key: number | null; shown: number | null } = { key: null, shown: null };
    (window as unknown as { __marks: typeof marks }).__marks = marks;
    document.addEventListener(
      "keydown",
      (event) => {
        marks.key = event.timeStamp;
        const frame = () => {
          if ((document.querySelector(selector)?.getClientRects().length ?? 0) > 0) marks.shown = performance.now();
          else requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      },
      { capture: true, once: true },
    );
  }, wanted);
  await page.keyboard.press("Control+Shift+M");
  const handle = await page.waitForFunction(() => {
    const marks = (window as unknown as { __marks: { key: number | null; shown: number | null } }).__marks;
    return marks.shown !== null && marks.key !== null ? marks.shown - marks.key : null;
  });
  return (await handle.jsonValue()) as number;
}

async function round(page: Page, label: string) {
  const toBar: number[] = [];
  const toShell: number[] = [];
  for (let i = 0; i < 21; i++) {
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    const bar = await switchTo(page, "[data-zuno=mini-player]");
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    const shell = await switchTo(page, "[data-zuno=app-shell]");
    await expect(page.locator("[data-zuno=track-table] [role=row]").first()).toBeVisible();
    if (i > 0) {
      toBar.push(bar);
      toShell.push(shell);
    }
  }
  console.log(`compact ${label} Ctrl+Shift+M to the bar player's frame ${figures(toBar)} | back to the shell's frame ${figures(toShell)} (goal: p95 <= 100 each way)`);
}

test("compact: Ctrl+Shift+M to the bar player and back", async ({ page, fake, product }) => {
  test.setTimeout(180_000);
  void fake;
  const full = { width: 1400, height: 1000 };
  await page.setViewportSize(full);
  await page.exposeFunction("__zunoBenchResize", (mode: string) => page.setViewportSize(mode === "full" ? full : { width: 380, height: 84 }));
  await page.addInitScript(() => {
    const scope = window as unknown as { __ZUNO_FAKE__: { core: FakeCore }; __zunoBenchResize: (mode: string) => Promise<void> };
    let lastMini = "miniBar";
    scope.__ZUNO_FAKE__.core.reply("set_layout_mode", ({ mode }) => {
      if (mode !== "full") lastMini = mode;
      void scope.__zunoBenchResize(mode);
      return { mode, lastMini: lastMini as typeof mode };
    });
  });
  await catalogueScene(page, { tracks: 200, albums: 20, artists: 10 });
  await page.goto(`${product}/tracks`);
  await expect(page.locator("[data-zuno=track-table] [role=row]").first()).toBeVisible({ timeout: 20_000 });
  await expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 15_000 });
  await round(page, "at speed");
  const restore = await throttleCpu(page, 4);
  await round(page, "CPU/4");
  await restore();
});
