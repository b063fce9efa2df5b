// The Home screen on the product page against the fake core: its three empty states and the scan
// that moves between two of them, the first load's error with retry and a reload that keeps the
// shelves, "Shuffle all", the shelves' links, ends and step, the order of the layout settings,
// the keyboard path from the header into the first tile, and "Continue listening" by kind.
import { clockRounds, expect, test } from "../fixtures";
import { settingsWith, startWith } from "../seeded-settings";
import { playlistScene } from "../collections/playlist-scene";
import { catalogueScene, homeScreen, openHome, shelf } from "./scene";

const shuffleAll = (page: import("@playwright/test").Page) => page.locator(homeScreen).getByRole("button", { name: "Shuffle all" });
const emptyTitle = `${homeScreen} [data-zuno=empty-state] [data-zuno-part=title]`;

test.describe("the empty library", () => {
  test("without a folder: \"Your library is empty\", a link to the library settings, and Shuffle all disabled", async ({ page, fake, product }) => {
    void fake;
    await catalogueScene(page, { noRoots: true });
    await openHome(page, product);
    await expect(page.locator(emptyTitle)).toHaveText("Your library is empty");
    const action = page.locator(homeScreen).getByRole("link", { name: "Add music" });
    await expect(action).toHaveAttribute("href", /\/settings\?section=(%22)?library/);
    await expect(shuffleAll(page)).toBeDisabled();
  });

  test("with a folder: \"Reading your music\" while a scan runs, \"No songs found\" after it", async ({ page, fake, product }) => {
    await catalogueScene(page, {});
    await openHome(page, product);
    await expect(page.locator(emptyTitle)).toHaveText("No songs found");
    await fake.emit("library:scan-progress", { phase: "reading", processed: 3, total: 40 });
    await expect(page.locator(emptyTitle)).toHaveText("Reading your music");
    await expect(page.locator(`${homeScreen} [data-zuno=empty-state]`).getByRole("link")).toHaveCount(0);
    const before = (await fake.argsOf("home_sections")).length;
    await fake.emit("library:scan-complete", { total: 0 });
    await expect(page.locator(emptyTitle)).toHaveText("No songs found");
    await expect.poll(async () => (await fake.argsOf("home_sections")).length).toBeGreaterThan(before);
    await expect(page.locator(homeScreen).getByRole("link", { name: "Open library settings" })).toBeVisible();
  });

});

test.describe("loading", () => {
  test("a failed first load shows the error with retry; the retry brings the shelves", async ({ page, fake, product }) => {
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await catalogueScene(page, { tracks: 30, albums: 3, artists: 1 });
    await fake.beforeLoad("reject", "home_sections", { code: "DB_LIST_ROOTS_FAILED", message: "no roots", severity: "low" });
    await openHome(page, product);
    await expect
      .poll(async () => {
        await page.clock.runFor(500);
        return page.locator(`${homeScreen} [data-zuno=query-boundary][data-zuno-part=error]`).count();
      }, { ...clockRounds, timeout: 15_000 })
      .toBe(1);
    await fake.restore("home_sections");
    await page.locator(homeScreen).getByRole("button", { name: "Try again" }).click();
    await expect(page.locator(shelf("recently-added"))).toBeVisible();
  });

  test("a failed reload keeps the shelves on screen", async ({ page, fake, product }) => {
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await catalogueScene(page, { tracks: 30, albums: 3, artists: 1 });
    await openHome(page, product);
    await expect(page.locator(`${shelf("recently-added")} [data-zuno=album-tile]`)).toHaveCount(3);
    await fake.reject("home_sections", { code: "DB_LIST_ROOTS_FAILED", message: "no roots", severity: "low" });
    await fake.emit("library:changed", null);
    // The reload and both of its retries fail.
    await expect
      .poll(async () => {
        await page.clock.runFor(500);
        return (await fake.argsOf("home_sections")).length;
      }, { ...clockRounds, timeout: 15_000 })
      .toBe(4);
    await page.clock.runFor(1_000);
    await expect(page.locator(`${shelf("recently-added")} [data-zuno=album-tile]`)).toHaveCount(3);
    await expect(page.locator(`${homeScreen} [data-zuno=query-boundary]`)).toHaveCount(0);
  });

  test("the header and a busy skeleton show until the first answer", async ({ page, fake, product }) => {
    await catalogueScene(page, { tracks: 30, albums: 3, artists: 1 });
    await fake.beforeLoad("hold", "home_sections");
    await openHome(page, product);
    await expect(page.locator(`${homeScreen} [data-zuno=screen-header]`)).toBeVisible();
    await expect(page.getByRole("status", { name: "Loading Home" })).toBeVisible();
    await expect(shuffleAll(page)).toBeDisabled();
    await fake.release("home_sections");
    await expect(page.getByRole("status", { name: "Loading Home" })).toHaveCount(0);
    await expect(shuffleAll(page)).toBeEnabled();
  });
});

test.describe("the screen", () => {
  test("greets by the local hour and shows the stats line; Shuffle all plays a standard smart shuffle, and warns when that fails", async ({ page, fake, product }) => {
    // 03:04 local time (the tests run in UTC).
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await catalogueScene(page, { tracks: 30, albums: 3, artists: 1 });
    await openHome(page, product);
    await expect(page.locator(`${homeScreen} h1`)).toHaveText("Still up?");
    await expect(page.locator("[data-zuno=home-stats] [data-zuno-part=stats]")).toHaveText(/^30 tracks · 3 albums · 1 artist · [\d.]+ hours? · 1 folder$/);
    await shuffleAll(page).click();
    await expect.poll(() => fake.argsOf("play_smart_shuffle")).toEqual([{ mode: "standard" }]);
    await fake.reject("play_smart_shuffle", { code: "SHUFFLE_EMPTY", message: "empty", severity: "low" });
    await shuffleAll(page).click();
    await expect(page.locator("[data-zuno=toast]")).toContainText("No music found for shuffle: Standard Shuffle. The history might be empty.");
  });

});

test.describe("with the layout settings", () => {
  // These pages start with their own settings.
  test.use({ seed: false });

  test("every section hidden shows the all-hidden state with a link to the layout settings", async ({ page, fake, product }) => {
    const all = ["continue-listening", "recently-added", "favorites", "rediscover", "on-this-day", "stats"];
    await startWith(page, fake, settingsWith({ layout: { homeHidden: all } }));
    await catalogueScene(page, { tracks: 30, albums: 3, artists: 1 });
    await openHome(page, product);
    await expect(page.locator(emptyTitle)).toHaveText("You've hidden every Home section");
    await expect(page.locator(homeScreen).getByRole("link", { name: "Open layout settings" })).toHaveAttribute("href", /section=(%22)?appearance.*setting=(%22)?layout/);
  });

  test("follows the layout order: stats named first come before the shelves", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({ layout: { homeOrder: ["stats", "unknown", "stats"] } }));
    await catalogueScene(page, { tracks: 30, albums: 3, artists: 1 });
    await openHome(page, product);
    await expect(page.locator(shelf("recently-added"))).toBeVisible();
    const order = await page.locator("[data-zuno=home-stats], [data-zuno=home-shelf]").evaluateAll((nodes) => nodes.map((n) => n.getAttribute("data-zuno-part") ?? n.getAttribute("data-zuno")));
    expect(order).toEqual(["home-stats", "recently-added"]);
  });
});

test.describe("shelves", () => {
  test("\"See all\" of Recently added leads to /albums sorted by added", async ({ page, fake, product }) => {
    void fake;
    await catalogueScene(page, { tracks: 30, albums: 3, artists: 1 });
    await openHome(page, product);
    const seeAll = page.locator(shelf("recently-added")).getByRole("link", { name: "See all in Recently added" });
    await expect(seeAll).toHaveText("See all");
    await seeAll.click();
    await expect.poll(() => new URL(page.url()).pathname).toBe("/albums");
    const sort = new URL(page.url()).searchParams.get("sort") ?? "";
    expect(sort.replaceAll('"', "")).toBe("added");
  });

  test("a shelf whose tiles all fit has both buttons marked disabled, and pressing them does nothing", async ({ page, fake, product }) => {
    void fake;
    await page.setViewportSize({ width: 1600, height: 900 });
    await catalogueScene(page, { tracks: 30, albums: 3, artists: 1 });
    await openHome(page, product);
    const recent = page.locator(shelf("recently-added"));
    await expect(recent.locator("[data-zuno-part=next]")).toHaveAttribute("aria-disabled", "true");
    await expect(recent.locator("[data-zuno-part=prev]")).toHaveAttribute("aria-disabled", "true");
    // A press goes through although the button is marked disabled (it stays focusable).
    await recent.locator("[data-zuno-part=next]").click({ force: true });
    expect(await recent.locator("[data-zuno-part=scroller]").evaluate((box) => box.scrollLeft)).toBe(0);
  });

  test("a press scrolls by 90 % of the visible width, at once under reduced motion, and moves the ends", async ({ page, fake, product }) => {
    void fake;
    await page.emulateMedia({ reducedMotion: "reduce" });
    await page.setViewportSize({ width: 1000, height: 900 });
    await catalogueScene(page, { tracks: 200, albums: 20, artists: 4 });
    await openHome(page, product);
    const recent = page.locator(shelf("recently-added"));
    const scroller = recent.locator("[data-zuno-part=scroller]");
    await expect(recent.locator("[data-zuno-part=prev]")).toHaveAttribute("aria-disabled", "true");
    await expect(recent.locator("[data-zuno-part=next]")).not.toHaveAttribute("aria-disabled", "true");
    const width = await scroller.evaluate((box) => box.clientWidth);
    await recent.locator("[data-zuno-part=next]").click();
    await expect.poll(() => scroller.evaluate((box) => box.scrollLeft)).toBeCloseTo(width * 0.9, 0);
    await expect(recent.locator("[data-zuno-part=prev]")).not.toHaveAttribute("aria-disabled", "true");
    await recent.locator("[data-zuno-part=prev]").click();
    await expect.poll(() => scroller.evaluate((box) => box.scrollLeft)).toBe(0);
    await expect(recent.locator("[data-zuno-part=prev]")).toHaveAttribute("aria-disabled", "true");
  });
});

test("\"Continue listening\" holds a tile for each kind, a playlist's playing its stored songs with the playlist as the source", async ({ page, fake, product }) => {
  await playlistScene(page, { playlists: [{ name: "Evening", trackIds: [4, 2, 9] }] });
  await catalogueScene(page, {
    tracks: 30,
    albums: 3,
    artists: 2,
    continueListening: [
      { kind: "playlist", id: 1 },
      { kind: "album", id: 2 },
      { kind: "artist", id: 1 },
    ],
  });
  await openHome(page, product);
  const shelfTiles = page.locator(`${shelf("continue-listening")} [data-zuno-part=scroller] > *`);
  await expect(shelfTiles).toHaveCount(3);
  await expect(shelfTiles.nth(0).locator("[data-zuno=playlist-index-tile]")).toHaveAttribute("data-kind", "playlist");
  await expect(shelfTiles.nth(1).locator("[data-zuno=album-tile]")).toHaveCount(1);
  await expect(shelfTiles.nth(2).locator("[data-zuno=artist-tile]")).toHaveCount(1);
  const tile = page.locator(`${shelf("continue-listening")} [data-zuno=playlist-index-tile]`);
  await expect(tile.getByRole("link", { name: /Evening/ })).toHaveAttribute("href", /\/playlists\/1/);

  await tile.getByRole("button", { name: "Play Evening" }).click();
  await expect.poll(() => fake.argsOf("play_queue")).toHaveLength(1);
  const commands = (await fake.calls()).map((call) => call.command);
  expect(commands.indexOf("playlist_track_ids")).toBeLessThan(commands.indexOf("play_queue"));
  expect((await fake.argsOf("play_queue"))[0]).toEqual({ trackIds: [4, 2, 9], startIndex: 0, source: { kind: "playlist", id: 1, label: "Evening" } });
});

test("Tab from the header reaches Shuffle all, the shelf's link and buttons, then its first tile's cover link and play button", async ({ page, fake, product }) => {
  void fake;
  await catalogueScene(page, { tracks: 30, albums: 3, artists: 1 });
  await openHome(page, product);
  await expect(page.locator(`${shelf("recently-added")} [data-zuno=album-tile]`)).toHaveCount(3);
  await page.locator(`${homeScreen} h1`).click();
  const focused = () =>
    page.evaluate(() => {
      const element = document.activeElement as HTMLElement | null;
      return element?.getAttribute("aria-label") ?? element?.textContent?.trim() ?? "";
    });
  const path: string[] = [];
  for (let i = 0; i < 6; i++) {
    await page.keyboard.press("Tab");
    path.push(await focused());
  }
  expect(path).toEqual(["Shuffle all", "See all in Recently added", "Scroll left", "Scroll right", "Open Album 00003 by Artist 0001", "Play Album 00003"]);
});
