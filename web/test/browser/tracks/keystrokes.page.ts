// Quick typing into the Tracks filter on a slow page against a slow core: every keystroke stays
// in the box, and the core's last search holds the whole text. The page's CPU runs four times
// slower and each page of tracks is answered 300 ms after it was asked for, so the list reloads
// while the user types.
import { expect, test, throttleCpu, typeQuickly } from "../fixtures";

const filterBox = "[data-zuno=track-list-toolbar] [data-zuno-part=filter]";

test("twenty characters typed 5 ms apart all stay in the filter box and reach the last search", async ({ page, fake, product }) => {
  await page.goto(`${product}/tracks`);
  await expect(page.locator(filterBox)).toBeVisible({ timeout: 15_000 });
  await expect(page.locator("[data-zuno=track-row]").first()).toBeVisible();
  await fake.slow("tracks_page", 300);
  await throttleCpu(page, 4);

  const text = "rainy afternoon jazz";
  expect(text).toHaveLength(20);
  await page.locator(filterBox).focus();
  await typeQuickly(page, text);

  await expect(page.locator(filterBox)).toHaveValue(text);
  const lastSearch = async () =>
    (await fake.argsOf("tracks_page")).map((args) => (args.args as { filter: { text: string | null } }).filter.text).at(-1);
  await expect.poll(lastSearch, { timeout: 15_000 }).toBe(text);
  // Once the list has followed, the box still holds what was typed.
  await expect(page.locator(filterBox)).toHaveValue(text);
});
