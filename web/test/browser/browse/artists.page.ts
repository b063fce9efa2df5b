// The Artists screen and an artist's page on the product page against the fake core: the filter
// with quick typing while the list answers late, the way back with the remembered sort, the gone
// state, the like with its kind, Radio pressed twice, the top songs with "Show more" and one that
// plays alone, the albums apart from the singles, and forty albums drawn whole in a row that keeps
// its place and height from the first frame.
import type { Page } from "@playwright/test";

import { expect, test, throttleCpu, typeQuickly } from "../fixtures";
import { catalogueScene } from "./scene";
import type { AlbumRowDto, TrackRowDto } from "../../../ipc/generated/wire-types";

const screen = "[data-zuno=artists]";
const detail = "[data-zuno=artist-detail]";
const tiles = `${screen} [data-zuno=artist-tile]`;
const filterBox = `${screen} [data-zuno-part=filter]`;

function param(page: Page, key: string): unknown {
  const raw = new URL(page.url()).searchParams.get(key);
  if (raw === null) return null;
  try {
    return JSON.parse(raw);
  } catch {
    return raw;
  }
}

const albumRow = (albumId: number, album: string, trackCount: number, year: number | null): AlbumRowDto => ({
  albumId,
  album,
  artist: "Artist 0001",
  artistId: 1,
  coverHash: "",
  year,
  trackCount,
  durationMs: trackCount * 200_000,
});
const track = (id: number, album: string): TrackRowDto => ({
  id,
  title: `Song ${id}`,
  artist: "Artist 0001",
  album,
  albumArtist: null,
  genre: null,
  year: null,
  trackNum: 1,
  trackTotal: null,
  discNum: null,
  durationMs: 200_000,
  coverHash: "",
  codec: null,
  lossless: false,
  liked: false,
  rating: null,
  addedAt: 0,
  unavailable: false,
});

// Five artists over twenty albums: artist 1 owns albums 1, 6, 11 and 16, so songs 1–10, 51–60 …
async function openArtists(page: Page, product: string, path = "/artists", artistPages: Record<number, Record<string, unknown>> = {}) {
  await catalogueScene(page, { tracks: 200, albums: 20, artists: 5, artistPages });
  await page.goto(`${product}${path}`);
}

test.describe("the artists screen", () => {
  test("\"night transit\" typed 5 ms apart stays whole while the artists answer late, and ends whole in q", async ({ page, fake, product }) => {
    test.setTimeout(60_000);
    await openArtists(page, product);
    await expect(page.locator(tiles)).toHaveCount(5, { timeout: 15_000 });
    await fake.slow("artists_page", 300);
    const unthrottle = await throttleCpu(page, 4);
    await page.locator(filterBox).focus();
    await typeQuickly(page, "night transit");
    await expect(page.locator(filterBox)).toHaveValue("night transit");
    await unthrottle();
    await expect.poll(() => param(page, "q")).toBe("night transit");
    await expect(page.locator(filterBox)).toHaveValue("night transit");
    await expect(page.locator(`${screen} [data-zuno=empty-state] [data-zuno-part=title]`)).toHaveText("No artist matches “night transit”");
  });

  test("\"Most songs\" flips to ascending, and an artist page's Back link returns to it", async ({ page, fake, product }) => {
    await openArtists(page, product);
    const bar = page.locator(`${screen} [data-zuno=screen-browse-bar]`);
    await bar.getByRole("button", { name: /^Most songs/ }).click();
    await expect.poll(() => param(page, "sort")).toBe("tracks");
    expect(param(page, "dir")).toBeNull();
    await bar.getByRole("button", { name: /^Most songs/ }).click();
    await expect.poll(() => param(page, "dir")).toBe("asc");
    const last = (await fake.argsOf("artists_page")).at(-1)!.args;
    expect(last).toEqual({ text: null, sort: "tracks", dir: "asc", offset: 0, limit: 500, liked: false, genre: null });
    await page.locator(tiles).first().locator("[data-zuno-part=picture]").click();
    await expect(page.locator(`${detail} h1`)).toBeVisible({ timeout: 15_000 });
    await page.locator(detail).getByRole("link", { name: "All artists" }).click();
    await expect.poll(() => [param(page, "sort"), param(page, "dir")]).toEqual(["tracks", "asc"]);
  });
});

test.describe("an artist's page", () => {
  test("an artist the core does not know, and a bad id, show the gone state", async ({ page, fake, product }) => {
    void fake;
    await openArtists(page, product, "/artists/77");
    await expect(page.locator(detail).getByText("This artist isn't in your library")).toBeVisible({ timeout: 15_000 });
    await page.goto(`${product}/artists/-3`);
    await expect(page.locator(detail).getByText("This artist isn't in your library")).toBeVisible({ timeout: 15_000 });
  });

  test("the like shows at once, is sent for the artist, and a refusal puts it back", async ({ page, fake, product }) => {
    await openArtists(page, product, "/artists/2");
    const like = page.locator(detail).getByRole("button", { name: "Like Artist 0002" });
    await expect(like).toHaveAttribute("aria-pressed", "false", { timeout: 15_000 });
    await fake.hold("favorite_set");
    await fake.reject("favorite_set", { code: "SOMETHING_UNLISTED", message: "the likes could not be written", severity: "high" });
    await like.click();
    await expect(like).toHaveAttribute("aria-pressed", "true");
    await fake.release("favorite_set");
    await expect(page.locator("[data-zuno=toast]")).toContainText("Couldn't change the like.");
    await expect(like).toHaveAttribute("aria-pressed", "false");
    expect(await fake.argsOf("favorite_set")).toEqual([{ kind: "artist", ids: [2], liked: true }]);
  });

  test("two quick presses of Radio send one start_radio with five of the artist's songs and the name", async ({ page, fake, product }) => {
    await openArtists(page, product, "/artists/1");
    const radio = page.locator(detail).getByRole("button", { name: "Radio" });
    await expect(radio).toBeEnabled({ timeout: 15_000 });
    await fake.hold("start_radio");
    await radio.click();
    await radio.click();
    await fake.release("start_radio");
    await expect.poll(async () => (await fake.argsOf("start_radio")).length).toBe(1);
    const calls = await fake.argsOf("start_radio");
    expect(calls).toHaveLength(1);
    const { seedTrackIds, label } = calls[0] as { seedTrackIds: number[]; label: string };
    expect(label).toBe("Artist 0001");
    expect(seedTrackIds.length).toBeLessThanOrEqual(5);
    const own = [1, 6, 11, 16].flatMap((album) => Array.from({ length: 10 }, (_, i) => (album - 1) * 10 + i + 1));
    expect(seedTrackIds.every((id) => own.includes(id))).toBe(true);

    await fake.reject("start_radio", { code: "RADIO_NOTHING_SIMILAR", message: "Nothing in the library resembles that", severity: "low" });
    await radio.click();
    await expect(page.locator("[data-zuno=toast]")).toContainText("Nothing in your library is similar enough to start a radio.");
  });

  test("top songs show five, then all; one outside the playable songs plays alone; the albums stand apart from the singles", async ({ page, fake, product }) => {
    const topTracks = [1, 2, 3, 4, 5, 6, 999].map((id, rank) => ({ track: track(id, id === 999 ? "Elsewhere" : "Album 00001"), plays: 20 - rank }));
    const albums = [albumRow(1, "Twelve", 12, 2001), albumRow(6, "Two", 2, 2003), albumRow(11, "Ten", 10, null)];
    await openArtists(page, product, "/artists/1", { 1: { topTracks, albums, playCount: 140 } });
    const top = page.locator(`${detail} [data-zuno-part=top-songs] [data-zuno=album-track]`);
    await expect(top).toHaveCount(5, { timeout: 15_000 });
    await expect(top.first().locator("[data-zuno-part=row] > span").first()).toHaveText("1");
    await expect(top.first().locator("[data-zuno-part=plays]")).toHaveText("20 plays");
    await page.locator(detail).getByRole("button", { name: "Show more" }).click();
    await expect(top).toHaveCount(7);
    await expect(top.last().locator("[data-zuno-part=row]")).toHaveAccessibleName("7. Song 999, Elsewhere");
    await top.last().locator("[data-zuno-part=row]").click();
    await expect.poll(async () => (await fake.argsOf("play_queue")).length).toBe(1);
    expect((await fake.argsOf("play_queue"))[0]).toEqual({ trackIds: [999], startIndex: 0, source: { kind: "artist", id: 1, label: "Artist 0001" } });
    await top.nth(1).locator("[data-zuno-part=row]").click();
    await expect.poll(async () => (await fake.argsOf("play_queue")).length).toBe(2);
    expect((await fake.argsOf("play_queue"))[1]!.startIndex).toBe(1);

    const titles = (part: string) => page.locator(`${detail} [data-zuno-part=${part}] [data-zuno=album-tile] [data-zuno-part=title]`);
    await expect(titles("albums")).toHaveText(["Twelve", "Ten"]);
    await expect(titles("singles")).toHaveText(["Two"]);
    await expect(page.locator(`${detail} [data-zuno-part=appears-on]`)).toHaveCount(0);
    await expect(page.locator(`${detail} [data-zuno-part=facts]`)).toHaveText(/ · 140 plays$/);
  });

  test("forty albums all show, in order, in a row as tall as in the page's first frame", async ({ page, fake, product }) => {
    void fake;
    const albums = Array.from({ length: 40 }, (_, i) => albumRow(1 + 5 * i, `Record ${i + 1}`, 12, 2040 - i));
    // Each frame until the row has all forty: how many tiles it held, where it stood and how tall it was.
    await page.addInitScript(() => {
      const seen: { tiles: number; top: number; height: number }[] = [];
      (window as unknown as { __rowFrames: typeof seen }).__rowFrames = seen;
      const frame = () => {
        const row = document.querySelector("[data-zuno=artist-detail] [data-zuno-part=albums] ul");
        if (row) {
          const box = row.getBoundingClientRect();
          seen.push({ tiles: row.children.length, top: box.top, height: box.height });
          if (row.children.length === 40) return;
        }
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    await openArtists(page, product, "/artists/1", { 1: { albums } });
    const titles = page.locator(`${detail} [data-zuno-part=albums] [data-zuno=album-tile] [data-zuno-part=title]`);
    await expect(titles).toHaveText(albums.map((row) => row.album), { timeout: 15_000 });
    const frames = await page.evaluate(() => (window as unknown as { __rowFrames: { tiles: number; top: number; height: number }[] }).__rowFrames);
    const [first, last] = [frames[0]!, frames.at(-1)!];
    expect(first.tiles).toBeLessThan(40);
    expect(last.tiles).toBe(40);
    expect([last.top, last.height]).toEqual([first.top, first.height]);
  });
});
