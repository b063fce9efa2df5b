// The Genres, genre and Years screens on the product page against the fake core: the filter's
// pause, clearing and hidden count; genre names with "/", "&", "%" and accents through the link
// and the address; the way back with the remembered filter and sort; tabs that replace the
// history entry and their badges; playing a genre, a genre's artist and a year; the chips of the
// years; the keyboard path from "Play all" into the first tile; and quick typing while the list
// is read again.
import type { Page } from "@playwright/test";

import { expect, test, throttleCpu, typeQuickly, type FakeCoreControl } from "../fixtures";
import { catalogueScene } from "./scene";

const genreRow = (genreId: number, genre: string, trackCount: number, albumCount: number, coverHashes: string[] = []) => ({
  genreId,
  genre,
  trackCount,
  albumCount,
  durationMs: trackCount * 200_000,
  coverHashes,
});

// "Jazz" is one of the generated tracks' genres, so its songs and ids come from the track library.
const genres = [
  genreRow(1, "50% Jazz", 3, 1),
  genreRow(2, "Ambient", 40, 4, ["aa11", "bb22"]),
  genreRow(3, "Drum & Bass", 12, 2),
  genreRow(4, "Forró", 40, 3, ["cc33"]),
  genreRow(5, "Jazz", 10, 0),
  genreRow(6, "Rock/Pop", 8, 1, ["dd44", "ee55", "ff66"]),
];

const years = [2021, 2019, 2016, 1995, 1990].map((year, i) => ({ year, trackCount: 8 + i, albumCount: 1, durationMs: 1_000_000 }));

const screen = "[data-zuno=genres]";
const detail = "[data-zuno=genre-detail]";
const cards = `${screen} [data-zuno=genre-card]`;
const filterBox = `${screen} [data-zuno-part=filter]`;
const title = (page: Page) => page.locator(`${detail} h1`);

/** Records every address the page writes into its history, with how it wrote it. */
async function recordHistory(page: Page) {
  await page.addInitScript(() => {
    const log: { how: string; url: string }[] = [];
    (window as unknown as { __historyLog: typeof log }).__historyLog = log;
    for (const how of ["pushState", "replaceState"] as const) {
      const original = history[how].bind(history);
      history[how] = (state: unknown, unused: string, url?: string | URL | null) => {
        log.push({ how, url: String(url ?? "") });
        original(state, unused, url);
      };
    }
  });
}

const historyLog = (page: Page) => page.evaluate(() => (window as unknown as { __historyLog: { how: string; url: string }[] }).__historyLog);
/** A search parameter of the address as the router reads it (a value may be JSON-encoded). */
function param(page: Page, key: string): unknown {
  const raw = new URL(page.url()).searchParams.get(key);
  if (raw === null) return null;
  try {
    return JSON.parse(raw);
  } catch {
    return raw;
  }
}

async function openGenres(page: Page, product: string, path = "/genres") {
  await catalogueScene(page, { tracks: 200, albums: 20, artists: 150, genres, years });
  await page.goto(`${product}${path}`);
}

test.describe("the genre filter", () => {
  test("writes q once, 150 ms after the last key; the hidden status counts the cards shown", async ({ page, fake, product }) => {
    void fake;
    await recordHistory(page);
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await openGenres(page, product);
    await expect(page.locator(cards)).toHaveCount(6, { timeout: 15_000 });
    // From here the page's time moves only when the test moves it.
    await page.clock.pauseAt(new Date("2026-01-02T03:10:00Z"));
    await page.locator(filterBox).pressSequentially("FORRO");
    await page.clock.runFor(140);
    expect(param(page, "q")).toBeNull();
    await page.clock.runFor(20);
    await expect.poll(() => param(page, "q")).toBe("FORRO");
    await page.clock.runFor(1000);
    const writes = (await historyLog(page)).filter((entry) => entry.url.includes("q="));
    expect(writes.map((entry) => entry.how)).toEqual(["replaceState"]);
    await expect(page.locator(`${cards} [data-zuno-part=title]`)).toHaveText(["Forró"]);
    await expect(page.locator(screen).getByRole("status")).toHaveText("1 genre shown");
  });

  test("a filter without a match offers \"Clear filter\", which removes q and shows every genre", async ({ page, fake, product }) => {
    void fake;
    await openGenres(page, product, `/genres?q=${encodeURIComponent('"polka"')}`);
    await expect(page.locator(`${screen} [data-zuno=empty-state] [data-zuno-part=title]`)).toHaveText("No genre matches “polka”", { timeout: 15_000 });
    await page.locator(screen).getByRole("button", { name: "Clear filter" }).click();
    await expect(page.locator(cards)).toHaveCount(6);
    expect(param(page, "q")).toBeNull();
    await expect(page.locator(filterBox)).toHaveValue("");
    await expect(page.locator(screen).getByRole("status")).toHaveCount(0);
  });

  test("\"Most songs first\" orders ties by name; the mosaic repeats two or three covers in order", async ({ page, fake, product }) => {
    void fake;
    await page.addInitScript(() => {
      const seen: Record<string, string[]> = {};
      (window as unknown as { __mosaicCovers: typeof seen }).__mosaicCovers = seen;
      new MutationObserver(() => {
        for (const mosaic of document.querySelectorAll("[data-zuno=genre-mosaic]")) {
          const name = mosaic.closest("[data-zuno=genre-card]")?.querySelector("[data-zuno-part=title]")?.textContent ?? "";
          const sources = [...mosaic.querySelectorAll("img")].map((image) => image.getAttribute("src") ?? "");
          if (sources.length === 4) seen[name] = sources;
        }
      }).observe(document, { childList: true, subtree: true });
    });
    await openGenres(page, product, `/genres?sort=${encodeURIComponent('"tracks"')}`);
    await expect(page.locator(`${cards} [data-zuno-part=title]`)).toHaveText(["Ambient", "Forró", "Drum & Bass", "Jazz", "Rock/Pop", "50% Jazz"], { timeout: 15_000 });
    // The covers the mosaics' tiles asked for, in order (the fake core serves no pictures, so each
    // tile falls back to its placeholder once its picture fails).
    const hashes = async (name: string) => ((await page.evaluate(() => (window as unknown as { __mosaicCovers: Record<string, string[]> }).__mosaicCovers))[name] ?? []).map(hashOf);
    await expect.poll(() => hashes("Ambient")).toEqual(["aa11", "bb22", "aa11", "bb22"]);
    await expect.poll(() => hashes("Rock/Pop")).toEqual(["dd44", "ee55", "ff66", "dd44"]);
    await expect(page.locator(cards).filter({ hasText: "Forró" }).locator("[data-zuno=genre-mosaic]")).toHaveCount(0);
    await expect(page.locator(cards).filter({ hasText: "Forró" }).locator("[data-zuno-part=subtitle]")).toHaveText(/^40 songs · /);
  });
});

test.describe("a genre's page", () => {
  for (const name of ["Rock/Pop", "Drum & Bass", "50% Jazz", "Forró"]) {
    test(`"${name}" opens its own page from its card and from its address`, async ({ page, fake, product }) => {
      void fake;
      await openGenres(page, product);
      await page.locator(cards).filter({ has: page.getByText(name, { exact: true }) }).click();
      await expect(title(page)).toHaveText(name, { timeout: 15_000 });
      const url = new URL(page.url());
      expect(url.pathname.split("/")).toHaveLength(3);
      expect(decodeURIComponent(url.pathname.split("/")[2]!)).toBe(name);
      expect(param(page, "tab")).toBe("albums");
      // The same address loaded afresh names the same genre.
      await page.goto(page.url());
      await expect(title(page)).toHaveText(name, { timeout: 15_000 });
      await expect(page.locator(`${detail} [data-zuno=screen-header] p`)).toHaveText(/^\d+ songs? · \d+ albums? · /);
    });
  }

  test("a name in the address is matched by the fold, and an unknown one is its own title", async ({ page, fake, product }) => {
    void fake;
    await openGenres(page, product, "/genres/FORRO");
    await expect(title(page)).toHaveText("Forró", { timeout: 15_000 });
    await page.goto(`${product}/genres/${encodeURIComponent("Polka")}`);
    await expect(title(page)).toHaveText("Polka", { timeout: 15_000 });
    await expect(page.locator(`${detail} [data-zuno-part=play-all]`)).toHaveCount(0);
  });

  test("\"All genres\" returns with the remembered sort and filter", async ({ page, fake, product }) => {
    void fake;
    await openGenres(page, product);
    await page.locator(screen).getByRole("button", { name: "Most songs first" }).click();
    await page.locator(filterBox).fill("a");
    await expect.poll(() => param(page, "q")).toBe("a");
    await page.locator(cards).filter({ hasText: "Drum & Bass" }).click();
    await expect(title(page)).toHaveText("Drum & Bass", { timeout: 15_000 });
    await page.locator(detail).getByRole("link", { name: "All genres" }).click();
    await expect(page.locator(filterBox)).toHaveValue("a");
    expect(param(page, "sort")).toBe("tracks");
    await expect(page.locator(`${cards} [data-zuno-part=title]`).first()).toHaveText("Ambient");
  });

  test("switching tabs replaces the history entry; the badges show the counts, none at 0", async ({ page, fake, product }) => {
    void fake;
    await openGenres(page, product);
    await page.locator(cards).filter({ hasText: "Drum & Bass" }).click();
    const tabs = page.locator(detail).getByRole("tab");
    await expect(tabs).toHaveText(["Albums2", "Songs12", "Artists"], { timeout: 15_000 });
    await tabs.nth(1).click();
    await expect.poll(() => param(page, "tab")).toBe("songs");
    await tabs.nth(2).click();
    await expect.poll(() => param(page, "tab")).toBe("artists");
    await page.goBack();
    await expect(page.locator(cards).first()).toBeVisible();
    expect(new URL(page.url()).pathname).toBe("/genres");

    await page.locator(cards).filter({ hasText: "Jazz" }).filter({ hasNotText: "50%" }).click();
    await expect(tabs).toHaveText(["Albums", "Songs10", "Artists"]);
  });

  test("the Songs tab lists the genre's songs; the Artists tab reads 100 artists by songs and notes the cap", async ({ page, fake, product }) => {
    await openGenres(page, product, `/genres/Jazz?tab=${encodeURIComponent('"songs"')}`);
    await expect(page.locator(`${detail} [data-zuno=track-row]`).first()).toBeVisible({ timeout: 15_000 });
    const pages = (await fake.argsOf("tracks_page")).map((call) => (call.args as { filter: { genre: string | null } }).filter.genre);
    expect(pages.every((genre) => genre === "Jazz")).toBe(true);
    await page.locator(detail).getByRole("tab", { name: "Artists" }).click();
    await expect(page.locator(`${detail} [data-zuno=genre-artist-row]`)).toHaveCount(100);
    expect(await fake.argsOf("artists_page")).toEqual([
      { args: { text: null, sort: "tracks", dir: "desc", offset: 0, limit: 100, liked: false, genre: "Jazz" } },
    ]);
    await expect(page.locator(detail).getByText("Showing the 100 artists with the most songs in this genre.", { exact: true })).toBeVisible();
  });
});

const playQueues = (fake: FakeCoreControl) => fake.argsOf("play_queue");
const hashOf = (src: string) => /(aa11|bb22|cc33|dd44|ee55|ff66)/.exec(src)?.[1] ?? src;

test.describe("playing", () => {
  test("\"Play all\" sends tracks_ids with the genre and the stored sort, then play_queue with the list's source", async ({ page, fake, product }) => {
    await page.addInitScript(() => localStorage.setItem("zuno-track-list-view-storage", JSON.stringify({ state: { sortKey: "title", sortDir: "desc" }, version: 0 })));
    await openGenres(page, product, "/genres/jazz");
    await expect(title(page)).toHaveText("Jazz", { timeout: 15_000 });
    await page.locator(`${detail} [data-zuno-part=play-all]`).click();
    await expect.poll(() => playQueues(fake)).toHaveLength(1);
    const [ids] = await fake.argsOf("tracks_ids");
    const args = ids!.args as { filter: { genre: string; text: string | null }; sort: string; dir: string; offset: number };
    expect([args.filter.genre, args.filter.text, args.sort, args.dir, args.offset]).toEqual(["Jazz", null, "title", "desc", 0]);
    const [played] = await playQueues(fake);
    expect(played!.startIndex).toBe(0);
    expect(played!.source).toEqual({ kind: "tracks", id: null, label: "" });
    expect((played!.trackIds as number[]).length).toBe(50);
  });

  test("a genre's artist plays by name with the artist as the source; a refused read shows \"Couldn't start playback.\"", async ({ page, fake, product }) => {
    await openGenres(page, product, `/genres/Jazz?tab=${encodeURIComponent('"artists"')}`);
    // The fake's artists with the most songs: 0020 down to 0001 with one album each.
    const firstRow = page.locator(`${detail} [data-zuno=genre-artist-row]`).first();
    await expect(firstRow.locator("[data-zuno-part=title]")).toHaveText("Artist 0020", { timeout: 15_000 });
    await expect(firstRow.locator("[data-zuno-part=subtitle]")).toHaveText("10 songs in this genre");
    const play = firstRow.getByRole("button", { name: "Play everything by Artist 0020" });
    await play.click();
    await expect.poll(() => playQueues(fake)).toHaveLength(1);
    expect(await fake.argsOf("get_artist_detail")).toEqual([{ artist: "Artist 0020" }]);
    const [played] = await playQueues(fake);
    expect(played!.source).toEqual({ kind: "artist", id: 20, label: "Artist 0020" });
    expect(played!.startIndex).toBe(0);
    expect(played!.trackIds).toEqual(Array.from({ length: 10 }, (_, i) => 191 + i));

    await fake.reject("get_artist_detail", "the artist's songs could not be read");
    await play.click();
    await expect(page.locator("[data-zuno=toast]")).toContainText("Couldn't start playback.");
    expect(await playQueues(fake)).toHaveLength(1);
  });
});

test.describe("the years", () => {
  test("a year chip writes decade and year, \"All of the 1990s\" only decade; each chip reads its count", async ({ page, fake, product }) => {
    void fake;
    await recordHistory(page);
    await openGenres(page, product, "/years");
    const decades = page.locator("[data-zuno=years] [data-zuno-part=decades]");
    const yearChips = page.locator("[data-zuno=years] [data-zuno-part=years]");
    // A chip shows its count as a number and is read with " · n songs".
    await expect(decades.getByRole("button")).toHaveText(["2020s8 · 8 songs", "2010s19 · 19 songs", "1990s23 · 23 songs"], { timeout: 15_000 });
    await expect(decades.getByRole("button", { name: "2010s · 19 songs", exact: true })).toBeVisible();
    await expect(yearChips.getByRole("button")).toHaveText(["All of the 2020s", "20218 · 8 songs"]);
    await decades.getByRole("button", { name: /^1990s/ }).click();
    await yearChips.getByRole("button", { name: /^1995/ }).click();
    await expect.poll(() => [param(page, "decade"), param(page, "year")]).toEqual([1990, 1995]);
    await expect(yearChips.getByRole("button", { name: /^1995/ })).toHaveAttribute("aria-pressed", "true");
    await yearChips.getByRole("button", { name: "All of the 1990s" }).click();
    await expect.poll(() => [param(page, "decade"), param(page, "year")]).toEqual([1990, null]);
    const chipWrites = (await historyLog(page)).filter((entry) => entry.url.includes("decade="));
    expect(chipWrites.map((entry) => entry.how)).toEqual(["replaceState", "replaceState", "replaceState"]);
  });

  test("\"Play all from 1995\" plays the year's songs by artist, from the first", async ({ page, fake, product }) => {
    await openGenres(page, product, "/years?decade=1990&year=1995");
    const play = page.locator("[data-zuno=years] [data-zuno-part=play-all]");
    await expect(play).toHaveAccessibleName("Play all from 1995", { timeout: 15_000 });
    await play.click();
    await expect.poll(() => playQueues(fake)).toHaveLength(1);
    const [ids] = await fake.argsOf("tracks_ids");
    const args = ids!.args as { filter: { yearMin: number; yearMax: number; genre: string | null }; sort: string; dir: string };
    expect([args.filter.yearMin, args.filter.yearMax, args.filter.genre, args.sort, args.dir]).toEqual([1995, 1995, null, "artist", "asc"]);
    expect((await playQueues(fake))[0]!.source).toEqual({ kind: "tracks", id: null, label: "" });
    await page.locator("[data-zuno=years] [data-zuno-part=years]").getByRole("button", { name: "All of the 1990s" }).click();
    await expect(play).toHaveAccessibleName("Play all from the 1990s");
  });
});

test.describe("the keyboard", () => {
  test("Tab from \"Play all\" reaches the selected tab, then the first tile; ArrowRight moves between tabs", async ({ page, fake, product }) => {
    void fake;
    await openGenres(page, product, "/genres/Ambient");
    await expect(page.locator(`${detail} [data-zuno=album-tile]`).first()).toBeVisible({ timeout: 15_000 });
    await page.locator(`${detail} [data-zuno-part=play-all]`).focus();
    await page.keyboard.press("Tab");
    await expect(page.locator(detail).getByRole("tab", { name: /^Albums/ })).toBeFocused();
    await page.keyboard.press("Tab");
    await expect(page.locator(`${detail} [data-zuno=album-tile]`).first().locator("[data-zuno-part=cover]")).toBeFocused();
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("ArrowRight");
    const songs = page.locator(detail).getByRole("tab", { name: /^Songs/ });
    await expect(songs).toBeFocused();
    await expect(songs).toHaveAttribute("aria-selected", "true");
    await expect.poll(() => param(page, "tab")).toBe("songs");
  });

  test("the genre cards are links that Tab walks in order", async ({ page, fake, product }) => {
    void fake;
    await openGenres(page, product);
    await expect(page.locator(cards)).toHaveCount(6, { timeout: 15_000 });
    await page.locator(cards).first().focus();
    await page.keyboard.press("Tab");
    await expect(page.locator(cards).nth(1)).toBeFocused();
    await expect(page.locator(cards).nth(1)).toHaveAttribute("href", /^\/genres\/Ambient/);
  });
});

test("\"drum & bass\" typed 5 ms apart stays whole while the genres are read again late", async ({ page, fake, product }) => {
  test.setTimeout(60_000);
  await openGenres(page, product);
  await expect(page.locator(cards)).toHaveCount(6, { timeout: 15_000 });
  await fake.slow("genres_list", 300);
  const unthrottle = await throttleCpu(page, 4);
  const before = (await fake.argsOf("genres_list")).length;
  await page.locator(filterBox).focus();
  await typeQuickly(page, "drum &");
  await fake.emit("library:changed", null);
  await typeQuickly(page, " bass");
  await expect(page.locator(filterBox)).toHaveValue("drum & bass");
  await unthrottle();
  await expect.poll(() => param(page, "q")).toBe("drum & bass");
  expect((await fake.argsOf("genres_list")).length).toBeGreaterThan(before);
  await expect(page.locator(filterBox)).toHaveValue("drum & bass");
  await expect(page.locator(`${cards} [data-zuno-part=title]`)).toHaveText(["Drum & Bass"]);
});
