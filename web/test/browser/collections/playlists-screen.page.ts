// The playlists screen on the product page over the fake core: the filter across folders, a
// folder that is gone, a new playlist from the header, folders opened from their tiles, and the
// focus order inside a tile.
import type { Page } from "@playwright/test";

import { expect, test } from "../fixtures";
import { playlistScene, type PlaylistScene } from "./playlist-scene";

const screen = "[data-zuno=playlists]";
const tiles = (page: Page) => page.locator(`${screen} [data-zuno=playlist-index-tile]`);
const tileNames = (page: Page) => tiles(page).locator("[data-zuno-part=title]");

const scene: PlaylistScene = {
  folders: [{ name: "Evenings" }, { name: "Deep", parentId: 1 }],
  playlists: [
    { name: "Café Mix", folderId: 2, trackIds: [1, 2] },
    { name: "Morning", trackIds: [3] },
    { name: "Pinned", pinned: true, folderId: 1 },
    { name: "Dinner", folderId: 1 },
  ],
};

async function open(page: Page, product: string, query = "") {
  await playlistScene(page, scene);
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.goto(`${product}/playlists${query}`);
  await expect(page.locator(screen)).toBeVisible();
}

test('typing "cafe" finds "Café Mix" in any folder and writes q to the address', async ({ page, fake, product }) => {
  void fake;
  await open(page, product);
  await expect(tileNames(page)).toHaveText(["Pinned", "Evenings", "Morning"]);
  await page.getByRole("searchbox", { name: "Filter playlists" }).fill("cafe");
  await expect(tileNames(page)).toHaveText(["Café Mix"]);
  await expect(page).toHaveURL(/[?&]q=cafe(&|$)/);
  await expect(page.getByRole("status").filter({ hasText: "1 playlist shown" })).toHaveCount(1);
  // While a query is shown no place of the path is the current page.
  await expect(page.getByRole("navigation", { name: "Folder path" }).locator("[aria-current=page]")).toHaveCount(0);
});

test("a folder that is gone shows its notice and disables New folder", async ({ page, fake, product }) => {
  void fake;
  await open(page, product, "?folder=999");
  await expect(page.locator(screen).getByText("That folder doesn't exist any more.")).toBeVisible();
  await expect(page.getByRole("button", { name: "New folder" })).toBeDisabled();
  await page.locator(screen).getByRole("button", { name: "All playlists" }).click();
  await expect(page).toHaveURL(/\/playlists$/);
  await expect(page.getByRole("button", { name: "New folder" })).toBeEnabled();
});

test("a folder tile opens the folder with its path; a new folder there is made inside it", async ({ page, fake, product }) => {
  await open(page, product);
  await page.getByRole("link", { name: "Evenings, folder, 3 playlists" }).click();
  await expect(page).toHaveURL(/[?&]folder=1(&|$)/);
  await expect(tileNames(page)).toHaveText(["Deep", "Dinner"]);
  const path = page.getByRole("navigation", { name: "Folder path" });
  await expect(path.getByRole("link")).toHaveText(["All playlists", "Evenings"]);
  await expect(path.getByRole("link", { name: "Evenings" })).toHaveAttribute("aria-current", "page");
  await page.getByRole("button", { name: "New folder" }).click();
  await page.getByRole("dialog", { name: "New folder" }).getByRole("button", { name: "Create" }).click();
  await expect.poll(() => fake.argsOf("playlist_folder_create")).toEqual([{ name: "New folder", parentId: 1 }]);
});

test("a new playlist from the header opens its page", async ({ page, fake, product }) => {
  await open(page, product);
  await page.locator("[data-zuno=screen-header]").getByRole("button", { name: "New playlist" }).click();
  const dialog = page.getByRole("dialog", { name: "New playlist" });
  await dialog.getByRole("textbox", { name: "Name" }).fill("Road trip");
  await dialog.getByRole("button", { name: "Create" }).click();
  await expect(page).toHaveURL(/\/playlists\/5\?(?=.*sort=custom)(?=.*dir=asc)/);
  expect(await fake.argsOf("playlist_create")).toEqual([{ name: "Road trip", description: null, trackIds: [] }]);
});

test("inside a tile the title link takes the focus first, then the play button, which then shows", async ({ page, fake, product }) => {
  void fake;
  await open(page, product);
  const morning = tiles(page).filter({ hasText: "Morning" });
  const link = morning.getByRole("link", { name: "Open Morning" });
  const play = morning.getByRole("button", { name: "Play Morning" });
  await link.focus();
  await page.keyboard.press("Tab");
  await expect(play).toBeFocused();
  await expect(play).toHaveCSS("opacity", "1");
  // A playlist without tracks cannot be played.
  await expect(tiles(page).filter({ hasText: "Pinned" }).getByRole("button", { name: "Play Pinned" })).toBeDisabled();
});
