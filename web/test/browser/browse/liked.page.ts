// The Liked screen on the product page against the fake core: the tabs' badges from the liked
// counts, "Play all" of the liked songs, and unliking an album: focus moves on first, the like
// goes to the core, and the row leaves only once the list is read again; a refused unlike keeps
// the row and says so.
import type { Page } from "@playwright/test";

import { expect, test } from "../fixtures";
import type { FakeCore } from "../../fake-core/fake-core";
import { catalogueScene } from "./scene";

const screen = "[data-zuno=liked]";
const rows = `${screen} [data-zuno=liked-row]`;
const encoded = (value: string) => encodeURIComponent(JSON.stringify(value));

interface Likes {
  counts: { tracks: number; albums: number; artists: number };
  tracks?: number[];
  /** Liked albums by id, with when each was liked (larger is newer). */
  albumsAt?: Record<number, number>;
}

async function openLiked(page: Page, product: string, tab: string, likes: Likes) {
  await catalogueScene(page, { tracks: 50, albums: 6, artists: 3 });
  await page.addInitScript((l: Likes) => {
    const state = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state;
    state.favoriteCounts = l.counts;
    for (const id of l.tracks ?? []) state.trackLibrary.liked[id] = true;
    for (const [id, at] of Object.entries(l.albumsAt ?? {})) {
      state.catalogue.likedAlbums[Number(id)] = true;
      state.catalogue.likedAlbumsAt[Number(id)] = at;
    }
  }, likes);
  await page.goto(`${product}/liked?tab=${encoded(tab)}`);
  await expect(page.locator(screen)).toBeVisible({ timeout: 15_000 });
}

test("the tabs carry the liked counts; \"Play all\" plays the liked songs from the first", async ({ page, fake, product }) => {
  await openLiked(page, product, "songs", { counts: { tracks: 3, albums: 0, artists: 12 }, tracks: [4, 9, 17] });
  await expect(page.locator(`${screen} [role=tab]`)).toHaveText(["Songs3", "Albums", "Artists12"]);
  await expect(page.locator(`${screen} [data-zuno=track-row]`)).toHaveCount(3);
  await page.locator(`${screen} [data-zuno-part=play-all]`).click();
  await expect.poll(() => fake.argsOf("play_queue")).toHaveLength(1);
  const played = (await fake.argsOf("play_queue"))[0]!;
  expect([...(played.trackIds as number[])].sort((a, b) => a - b)).toEqual([4, 9, 17]);
  expect(played.startIndex).toBe(0);
  const liked = (await fake.argsOf("tracks_ids")).at(-1)!.args as { filter: { liked: boolean; text: string | null } };
  expect(liked.filter).toMatchObject({ liked: true, text: null });

  await page.locator(`${screen} [role=tab]`, { hasText: "Albums" }).click();
  await expect(page.locator(`${screen} [data-zuno=empty-state]`)).toContainText("No liked albums yet");
  await expect(page.locator(`${screen} [data-zuno-part=play-all]`)).toHaveCount(0);
});

test("unliking an album moves focus to the next row, sends the unlike, and the row leaves after the reload", async ({ page, fake, product }) => {
  await openLiked(page, product, "albums", { counts: { tracks: 0, albums: 3, artists: 0 }, albumsAt: { 2: 10, 4: 30, 5: 20 } });
  // Newest like first.
  await expect(page.locator(`${rows} [data-zuno-part=title]`)).toHaveText(["Album 00004", "Album 00005", "Album 00002"]);
  await expect(page.locator(rows).first().locator("[data-zuno-part=subtitle]")).toHaveText(/^Artist 0001 · 10 tracks · (\d+h )?\d+m$/);
  await fake.hold("favorite_set");
  await page.getByRole("button", { name: "Remove Album 00005 from liked" }).click();
  await expect(page.getByRole("button", { name: "Play Album 00002" })).toBeFocused();
  expect(await fake.argsOf("favorite_set")).toEqual([{ kind: "album", ids: [5], liked: false }]);
  // Until the core has answered and the list is read again, the row stays.
  await expect(page.locator(`${rows} [data-zuno-part=title]`)).toHaveText(["Album 00004", "Album 00005", "Album 00002"]);
  const readsBefore = (await fake.argsOf("albums_page")).length;
  await fake.release("favorite_set");
  await expect(page.locator(`${rows} [data-zuno-part=title]`)).toHaveText(["Album 00004", "Album 00002"]);
  expect((await fake.argsOf("albums_page")).length).toBeGreaterThan(readsBefore);
  await expect(page.getByRole("button", { name: "Play Album 00002" })).toBeFocused();
});

test("a refused unlike keeps the row and shows \"Couldn't save this like.\"", async ({ page, fake, product }) => {
  await openLiked(page, product, "albums", { counts: { tracks: 0, albums: 1, artists: 0 }, albumsAt: { 3: 1 } });
  await expect(page.locator(`${rows} [data-zuno-part=title]`)).toHaveText(["Album 00003"]);
  await fake.reject("favorite_set", { code: "SOMETHING_UNLISTED", message: "refused", severity: "high" });
  await page.getByRole("button", { name: "Remove Album 00003 from liked" }).click();
  await expect(page.locator("[data-zuno=toast]")).toContainText("Couldn't save this like.");
  await expect(page.locator(`${rows} [data-zuno-part=title]`)).toHaveText(["Album 00003"]);
});
