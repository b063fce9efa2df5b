// Quick typing into the Tracks filter on a slow page against a slow core: every keystroke stays
// in the box, and the core's last search holds the whole text, also when the address and the
// list follow the first word while the rest is typed. The page's CPU runs four times
// slower and each page of tracks is answered 300 ms after it was asked for, so the list reloads
// while the user types.
import { expect, test, throttleCpu, typeQuickly } from "../fixtures";

const filterBox = "[data-zuno=track-list-toolbar] [data-zuno-part=filter]";

test("twenty characters typed 5 ms apart all stay in the filter box and reach the last search", async ({ page, fake, product }) => {
  // A library of a thousand generated tracks.
  await page.addInitScript(() => {
    (window as unknown as { __ZUNO_FAKE__: { core: { state: { trackLibrary: { count: number } } } } }).__ZUNO_FAKE__.core.state.trackLibrary.count = 1000;
  });
  await page.goto(`${product}/tracks`);
  await expect(page.locator(filterBox)).toBeVisible({ timeout: 15_000 });
  await expect(page.locator("[data-zuno=track-row]").first()).toBeVisible();
  await fake.slow("tracks_page", 300);
  const unthrottle = await throttleCpu(page, 4);

  test.setTimeout(90_000);
  const text = "rainy afternoon jazz";
  expect(text).toHaveLength(20);
  await page.locator(filterBox).focus();
  // A breath after the first word, just long enough for the box's pause to end and the address
  // to be written: the rest is typed while the address and the list follow the first word.
  await typeQuickly(page, text.slice(0, 6));
  await new Promise((resolve) => setTimeout(resolve, 205));
  await typeQuickly(page, text.slice(6));

  await expect(page.locator(filterBox)).toHaveValue(text);
  await unthrottle();
  const lastSearch = async () =>
    (await fake.argsOf("tracks_page")).map((args) => (args.args as { filter: { text: string | null } }).filter.text).at(-1);
  await expect.poll(lastSearch, { timeout: 15_000 }).toBe(text);
  // Once the list has followed, the box still holds what was typed.
  await expect(page.locator(filterBox)).toHaveValue(text);
});
