// Album and artist tiles and their whole-list loaders against the fake core: a list of 1,234
// albums arrives in three pages without scrolling, a changed filter keeps the old tiles until
// its first page; on Home's shelves an untitled album reads "Unknown album" and plays with its
// empty title, an album with nothing playable plays nothing, two quick presses of an artist's
// play button send one play_queue, and a failed album page is presented.
import type { Page } from "@playwright/test";

import { expect, test } from "../fixtures";
import { catalogueScene, openHome, shelf } from "./scene";
import type { ArtistRowDto, HomeSectionsDto } from "../../../ipc/generated/wire-types";

const tiles = "[data-zuno=album-tile]";

async function openGrid(page: Page, gallery: string, albums: number) {
  await page.goto(`${gallery}/library/albums?albums=${albums}&artists=10`);
  await expect(page.locator("#loaded")).toHaveText(`${albums}/${albums}`, { timeout: 15_000 });
}

const offsets = async (fake: { argsOf(command: string): Promise<Record<string, unknown>[]> }) =>
  (await fake.argsOf("albums_page")).map((call) => (call.args as { offset: number; limit: number; text: string | null }));

test.describe("the whole-list loader", () => {
  test("1,234 albums arrive in three pages of 500 without any scrolling, and the grid draws only the rows in view", async ({ page, fake, gallery }) => {
    await openGrid(page, gallery, 1234);
    const asked = await offsets(fake);
    expect(asked.map((args) => [args.offset, args.limit])).toEqual([
      [0, 500],
      [500, 500],
      [1000, 500],
    ]);
    expect(await page.locator("[data-zuno-part=albums]").evaluate((box) => box.scrollTop)).toBe(0);
    const drawn = await page.locator(tiles).count();
    expect(drawn).toBeGreaterThan(0);
    expect(drawn).toBeLessThan(100);
    await expect(page.getByRole("list", { name: "Albums" }).locator("> li").first()).toHaveAttribute("aria-setsize", "1234");
  });

  test("a changed filter keeps the old tiles until its first page arrives, then shows the new list", async ({ page, fake, gallery }) => {
    await openGrid(page, gallery, 1234);
    const firstTitle = page.locator(`${tiles} [data-zuno-part=title]`).first();
    const before = await firstTitle.textContent();
    await fake.hold("albums_page");
    await page.locator("#filter").fill("Album 0100");
    await expect.poll(async () => (await offsets(fake)).some((args) => args.text === "Album 0100")).toBe(true);
    // Held: the old list stays, with no skeleton in its place.
    await expect(page.locator("#loaded")).toHaveText("1234/1234");
    await expect(firstTitle).toHaveText(before!);
    await expect(page.getByRole("status", { name: "Loading albums" })).toHaveCount(0);
    await fake.release("albums_page");
    // Albums 1,000 to 1,009, by artist.
    await expect(page.locator("#loaded")).toHaveText("10/10");
    const titles = await page.locator(`${tiles} [data-zuno-part=title]`).allTextContents();
    expect(titles).toEqual([...Array.from({ length: 9 }, (_, i) => `Album 0100${i + 1}`), "Album 01000"]);
    const forFilter = (await offsets(fake)).filter((args) => args.text === "Album 0100");
    expect(forFilter.map((args) => args.offset)).toEqual([0]);
  });

  test("the artist grid loads its list whole too and shows each artist's counts", async ({ page, fake, gallery }) => {
    await page.goto(`${gallery}/library/albums?albums=30&artists=3&kind=artists`);
    await expect(page.locator("#loaded")).toHaveText("3/3", { timeout: 15_000 });
    expect((await fake.argsOf("artists_page")).length).toBe(1);
    await expect(page.locator("[data-zuno=artist-tile] [data-zuno-part=counts]").first()).toHaveText("10 albums · 100 songs");
  });
});

const playQueues = (fake: { argsOf(command: string): Promise<Record<string, unknown>[]> }) => fake.argsOf("play_queue");
const tracksOf = (album: number) => Array.from({ length: 10 }, (_, i) => (album - 1) * 10 + i + 1);

test.describe("playing from a tile", () => {
  test("an album with an empty title reads \"Unknown album\" on its tile and play button, and plays with the empty title", async ({ page, fake, product }) => {
    await catalogueScene(page, { tracks: 30, albums: 3, artists: 1, albumChanges: { 2: { album: "" } } });
    await openHome(page, product);
    const tile = page.locator(`${shelf("recently-added")} ${tiles}`).nth(1);
    await expect(tile.locator("[data-zuno-part=title]")).toHaveText("Unknown album");
    await expect(tile.locator("[data-zuno-part=cover]")).toHaveAttribute("aria-label", "Open Unknown album by Artist 0001");
    const play = tile.getByRole("button", { name: "Play Unknown album" });
    await tile.hover();
    await play.click();
    await expect.poll(() => playQueues(fake)).toEqual([{ trackIds: tracksOf(2), startIndex: 0, source: { kind: "album", id: 2, label: "" } }]);
    expect(await fake.argsOf("album_page")).toEqual([{ albumId: 2 }]);
  });

  test("an album whose every track is unavailable plays nothing", async ({ page, fake, product }) => {
    await catalogueScene(page, { tracks: 30, albums: 3, artists: 1, unavailableAlbums: [3] });
    await openHome(page, product);
    const tile = page.locator(`${shelf("recently-added")} ${tiles}`).first();
    await tile.hover();
    await tile.getByRole("button", { name: "Play Album 00003" }).click();
    await expect.poll(() => fake.argsOf("album_page")).toEqual([{ albumId: 3 }]);
    // A later play of another album shows the first sent nothing.
    const other = page.locator(`${shelf("recently-added")} ${tiles}`).nth(1);
    await other.hover();
    await other.getByRole("button", { name: "Play Album 00002" }).click();
    await expect.poll(() => playQueues(fake)).toEqual([{ trackIds: tracksOf(2), startIndex: 0, source: { kind: "album", id: 2, label: "Album 00002" } }]);
  });

  test("a failed album page shows \"Couldn't start playback.\"", async ({ page, fake, product }) => {
    await catalogueScene(page, { tracks: 30, albums: 3, artists: 1 });
    await openHome(page, product);
    await fake.reject("album_page", "the album page could not be read");
    const tile = page.locator(`${shelf("recently-added")} ${tiles}`).first();
    await tile.hover();
    await tile.getByRole("button", { name: "Play Album 00003" }).click();
    await expect(page.locator("[data-zuno=toast]")).toContainText("Couldn't start playback.");
    expect(await playQueues(fake)).toEqual([]);
  });

  test("two quick presses of an artist's play button send one play_queue, with the artist as the source", async ({ page, fake, product }) => {
    await catalogueScene(page, { tracks: 60, albums: 6, artists: 2 });
    const artist: ArtistRowDto = { artistId: 2, artist: "Artist 0002", coverHash: "", trackCount: 30, albumCount: 3, appearsOnCount: 0, durationMs: 5_400_000 };
    const home: HomeSectionsDto = {
      continueListening: [{ kind: "artist", ...artist }],
      recentlyAdded: [],
      favorites: [],
      rediscover: [],
      onThisDay: [],
      stats: { trackCount: 60, albumCount: 6, artistCount: 2, durationMs: 10_800_000, rootCount: 1, likedTracks: 0 },
    };
    await fake.beforeLoad("reply", "home_sections", home);
    await fake.beforeLoad("hold", "artist_page");
    await openHome(page, product);
    const tile = page.locator(`${shelf("continue-listening")} [data-zuno=artist-tile]`);
    await expect(tile.locator("[data-zuno-part=counts]")).toHaveText("3 albums · 30 songs");
    const play = tile.getByRole("button", { name: "Play Artist 0002" });
    await tile.hover();
    await play.click();
    await play.click();
    await expect.poll(() => fake.argsOf("artist_page")).toEqual([{ artistId: 2 }]);
    await fake.release("artist_page");
    await expect.poll(() => playQueues(fake)).toEqual([{ trackIds: [...tracksOf(2), ...tracksOf(4), ...tracksOf(6)], startIndex: 0, source: { kind: "artist", id: 2, label: "Artist 0002" } }]);
    // A press within 30 s reuses the page it read.
    await play.click();
    await expect.poll(async () => (await playQueues(fake)).length).toBe(2);
    expect((await fake.argsOf("artist_page")).length).toBe(1);
  });
});
