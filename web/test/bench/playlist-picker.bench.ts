// The "Add to playlist" picker over the fake core's 1,000 playlists: the time from the click on
// "Add to playlist…" to the first frame that shows the picker's rows (20 openings, the list held
// in the cache after the first, as it is after the page's first look at it), and from each
// keystroke in its search to the next frame (110 keys, typed one at a time).
import { expect, test } from "../browser/fixtures";

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[]) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} samples)`;

interface Probe {
  opened: number[];
  keys: number[];
}

test("playlist picker: opening over 1,000 playlists, and keystrokes in its search", async ({ page, fake, gallery }) => {
  test.setTimeout(120_000);
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.addInitScript(() => {
    const probe: Probe = { opened: [], keys: [] };
    (window as unknown as { __probe: Probe }).__probe = probe;
    // The click on the menu item starts a watch for the first frame that has the picker's rows.
    document.addEventListener(
      "click",
      (event) => {
        const item = (event.target as Element | null)?.closest('[role="menuitem"]');
        if (item?.textContent?.trim() !== "Add to playlist…") return;
        const start = performance.now();
        const watch = () => {
          if (document.querySelector('[data-zuno="add-to-playlist"] [data-zuno-part="row"]')) probe.opened.push(performance.now() - start);
          else requestAnimationFrame(watch);
        };
        requestAnimationFrame(watch);
      },
      true,
    );
    // A key in the search: the time to the next frame after it.
    document.addEventListener(
      "keydown",
      (event) => {
        if (!(event.target as Element | null)?.closest('[data-zuno="add-to-playlist"] input[type="search"]')) return;
        const start = performance.now();
        requestAnimationFrame(() => probe.keys.push(performance.now() - start));
      },
      true,
    );
  });
  await page.goto(`${gallery}/collections/playlists?many=1000&count=10`);
  const row = page.locator('[data-zuno="track-row"][data-index="0"]');
  const dialog = page.locator('[data-zuno="add-to-playlist"]');
  await expect(row).toBeVisible({ timeout: 30_000 });

  for (let i = 0; i < 20; i++) {
    await row.click({ button: "right" });
    await page.getByRole("menu", { name: "Track actions" }).getByRole("menuitem", { name: "Add to playlist…" }).click();
    await expect(dialog.locator('[data-zuno-part="row"]').first()).toBeVisible();
    await expect.poll(() => page.evaluate(() => (window as unknown as { __probe: Probe }).__probe.opened.length)).toBe(i + 1);
    await page.keyboard.press("Escape");
    await expect(dialog).toHaveCount(0);
  }

  await row.click({ button: "right" });
  await page.getByRole("menu", { name: "Track actions" }).getByRole("menuitem", { name: "Add to playlist…" }).click();
  const search = dialog.locator('input[type="search"]');
  await expect(search).toBeFocused();
  // Narrowing and widening: a query that matches hundreds, then a few, then one, then cleared.
  for (let round = 0; round < 5; round++) {
    await search.pressSequentially("generated 1", { delay: 30 });
    for (let k = 0; k < "generated 1".length; k++) await page.keyboard.press("Backspace", { delay: 30 });
  }
  const probe = await page.evaluate(() => (window as unknown as { __probe: Probe }).__probe);
  // The list was asked for once: every later opening drew it from the cache.
  expect(await fake.argsOf("playlist_list")).toHaveLength(1);
  expect(probe.keys.length).toBeGreaterThanOrEqual(110);
  console.log(`picker open to drawn list: ${figures(probe.opened)}`);
  console.log(`picker keystroke to next frame: ${figures(probe.keys)}`);
});
