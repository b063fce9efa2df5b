// Quick typing into the playlist dialogs on a page whose CPU runs six times slower, against a core
// that answers the playlist list, the duplicate check and the creation 2 s late: the fields keep
// every keystroke, and what is created holds exactly what was typed.
import type { Page } from "@playwright/test";

import { expect, test, typeFastOnSlowCpu } from "../fixtures";

/** The core answers the playlist commands 2 s late from the page's first request on. */
async function slowCore(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const core = (window as unknown as { __ZUNO_FAKE__: { core: { slow(command: string, ms: number): void } } }).__ZUNO_FAKE__.core;
    for (const command of ["playlist_list", "playlist_existing", "playlist_create"]) core.slow(command, 2000);
  });
}

test('"Rainy mornings" typed fast into the picker, then Enter, creates exactly "Rainy mornings"', async ({ page, fake, gallery }) => {
  test.setTimeout(60_000);
  await slowCore(page);
  await page.goto(`${gallery}/collections/playlists?playlists=Rain`);
  await page.locator('[data-zuno="track-row"][data-index="0"]').click({ button: "right" });
  await page.getByRole("menu", { name: "Track actions" }).getByRole("menuitem", { name: "Add to playlist…" }).click();
  const search = page.getByRole("dialog", { name: "Add to playlist" }).getByRole("searchbox", { name: "Find a playlist" });
  await expect(search).toBeFocused();
  const unthrottle = await typeFastOnSlowCpu(page, search, "Rainy mornings");
  await expect(search).toHaveValue("Rainy mornings");
  await search.press("Enter");
  await unthrottle();
  await expect.poll(async () => (await fake.argsOf("playlist_create")).map((args) => args.name), { timeout: 15_000 }).toEqual(["Rainy mornings"]);
});

test('the name dialog keeps "agua fria" whole while the core is slow', async ({ page, fake, gallery }) => {
  test.setTimeout(60_000);
  await slowCore(page);
  await page.goto(`${gallery}/collections/playlists?playlists=Mix`);
  await page.getByRole("button", { name: "New playlist" }).click();
  const dialog = page.getByRole("dialog", { name: "New playlist" });
  const field = dialog.getByRole("textbox", { name: "Name" });
  await expect(field).toBeFocused();
  const unthrottle = await typeFastOnSlowCpu(page, field, "agua fria");
  await expect(field).toHaveValue("agua fria");
  await field.press("Enter");
  await unthrottle();
  await expect.poll(async () => (await fake.argsOf("playlist_create")).map((args) => args.name), { timeout: 15_000 }).toEqual(["agua fria"]);
  await expect(dialog).toHaveCount(0);
});
