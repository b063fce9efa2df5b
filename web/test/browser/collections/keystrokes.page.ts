// Quick typing into the playlist dialogs and the playlists screen's filter on a page whose CPU runs
// six times slower, against a core that answers the playlist commands 2 s late and announces a
// change of the playlists mid-word: the fields keep every keystroke, and what is created, renamed
// or written to the address holds exactly what was typed.
import type { Page } from "@playwright/test";

import { expect, test, throttleCpu, typeFastOnSlowCpu } from "../fixtures";
import { folderRow, playlistScene, sidebarPlaylists } from "./playlist-scene";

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

/** The core answers both playlist lists 2 s late from the page's first request on. */
async function slowLists(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const core = (window as unknown as { __ZUNO_FAKE__: { core: { slow(command: string, ms: number): void } } }).__ZUNO_FAKE__.core;
    for (const command of ["playlist_list", "playlist_folder_list"]) core.slow(command, 2000);
  });
}

test('"cafe mix" typed fast into the filter of the playlists screen stays whole in the field and the address', async ({ page, fake, product }) => {
  test.setTimeout(60_000);
  await playlistScene(page, { folders: [{ name: "Evenings" }], playlists: [{ name: "Café Mix", folderId: 1 }, { name: "Other" }] });
  await slowLists(page);
  await page.goto(`${product}/playlists`);
  const filter = page.getByRole("searchbox", { name: "Filter playlists" });
  await expect(filter).toBeVisible({ timeout: 15_000 });
  await filter.focus();
  const unthrottle = await throttleCpu(page, 6);
  await filter.pressSequentially("cafe ", { delay: 0 });
  await fake.emit("collections:changed", { scope: "playlists" });
  await filter.pressSequentially("mix", { delay: 0 });
  await unthrottle();
  await expect(filter).toHaveValue("cafe mix");
  await expect(page).toHaveURL(/[?&]q=cafe(%20|\+)mix(&|$)/);
  // The refetch the change asked for has come and gone: the field is still what was typed.
  await expect.poll(async () => (await fake.calls()).filter((call) => call.command === "playlist_list").length, { timeout: 15_000 }).toBeGreaterThan(1);
  await expect(filter).toHaveValue("cafe mix");
  await expect(page.locator("[data-zuno=playlist-index-tile] [data-zuno-part=title]")).toHaveText(["Café Mix"], { timeout: 15_000 });
});

test('a folder renamed to "Noites de verão" in the name dialog of the sidebar is sent whole', async ({ page, fake, product }) => {
  test.setTimeout(60_000);
  await playlistScene(page, { folders: [{ name: "Evenings" }] });
  await slowLists(page);
  await page.goto(`${product}/home`);
  const row = page.locator(folderRow("Evenings"));
  await expect(row).toBeVisible({ timeout: 15_000 });
  await row.click({ button: "right" });
  await page.getByRole("menu", { name: "Playlist actions" }).getByRole("menuitem", { name: "Rename" }).click();
  const field = page.getByRole("dialog", { name: "Rename folder" }).getByRole("textbox", { name: "Name" });
  await expect(field).toBeFocused();
  const unthrottle = await throttleCpu(page, 6);
  await field.pressSequentially("Noites ", { delay: 0 });
  await fake.emit("collections:changed", { scope: "playlists" });
  await field.pressSequentially("de verão", { delay: 0 });
  await expect(field).toHaveValue("Noites de verão");
  await field.press("Enter");
  await unthrottle();
  await expect.poll(() => fake.argsOf("playlist_folder_rename"), { timeout: 15_000 }).toEqual([{ id: 1, name: "Noites de verão" }]);
  await expect(page.locator(`${sidebarPlaylists} [data-zuno=sidebar-folder-entry] [data-zuno-part=name]`)).toHaveText(["Noites de verão"], { timeout: 15_000 });
});
