// The Albums screen and an album's page on the product page against the fake core: the filter's
// pause and its one history write, Back restoring the box, "Clear filter" cancelling a pending
// write, the direction flip, the tile slider, the way back with the remembered sort and filter,
// the gone states, the optimistic like and its rollback, the menus, the song list's keyboard, and
// quick typing while the list answers late.
import type { Page } from "@playwright/test";

import { expect, test, throttleCpu, typeQuickly } from "../fixtures";
import { catalogueScene } from "./scene";

const screen = "[data-zuno=albums]";
const detail = "[data-zuno=album-detail]";
const tiles = `${screen} [data-zuno=album-tile]`;
const filterBox = `${screen} [data-zuno-part=filter]`;
const rows = `${detail} [data-zuno=album-track]`;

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
const encoded = (value: string) => encodeURIComponent(JSON.stringify(value));

// Twenty albums of ten songs each; album 3 is "Night Transit", album 5 has lost every file.
async function openAlbums(page: Page, product: string, path = "/albums") {
  await catalogueScene(page, { tracks: 200, albums: 20, artists: 5, albumChanges: { 3: { album: "Night Transit" } }, unavailableAlbums: [5] });
  await page.goto(`${product}${path}`);
}

/** How many tiles the grid's first row holds. */
const columns = (page: Page) =>
  page.locator(`${screen} [data-zuno-part=albums] li`).evaluateAll((cells) => cells.filter((cell) => cell.getBoundingClientRect().top === cells[0]!.getBoundingClientRect().top).length);

test.describe("the album filter", () => {
  test("writes q once, 200 ms after the last key; Back in the history brings the text back into the box", async ({ page, fake, product }) => {
    void fake;
    await recordHistory(page);
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await openAlbums(page, product);
    await expect(page.locator(tiles).first()).toBeVisible({ timeout: 15_000 });
    await page.clock.pauseAt(new Date("2026-01-02T03:10:00Z"));
    await page.locator(filterBox).pressSequentially("night");
    await page.clock.runFor(190);
    expect(param(page, "q")).toBeNull();
    await page.clock.runFor(20);
    await expect.poll(() => param(page, "q")).toBe("night");
    await page.clock.runFor(1000);
    const writes = (await historyLog(page)).filter((entry) => entry.url.includes("q="));
    expect(writes.map((entry) => entry.how)).toEqual(["replaceState"]);
    await expect(page.locator(`${tiles} [data-zuno-part=title]`)).toHaveText(["Night Transit"]);
    await expect(page.locator(`${screen} [data-zuno=screen-header] p`)).toHaveText("1 album matches.");

    await page.clock.resume();
    await page.locator(tiles).first().locator("[data-zuno-part=cover]").click();
    await expect(page.locator(`${detail} h1`)).toHaveText("Night Transit", { timeout: 15_000 });
    await page.goBack();
    await expect(page.locator(filterBox)).toHaveValue("night");
    await expect(page.locator(`${tiles} [data-zuno-part=title]`)).toHaveText(["Night Transit"]);
  });

  test("a long filter without a match is cut in the title; \"Clear filter\" cancels the write still pending", async ({ page, fake, product }) => {
    void fake;
    const long = `${"z".repeat(40)}qqqqqqqqqq`;
    await recordHistory(page);
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await openAlbums(page, product, `/albums?q=${encoded(long)}`);
    const empty = page.locator(`${screen} [data-zuno=empty-state] [data-zuno-part=title]`);
    await expect(empty).toHaveText(`No album matches “${"z".repeat(40)}…”`, { timeout: 15_000 });
    await page.clock.pauseAt(new Date("2026-01-02T03:10:00Z"));
    await page.locator(filterBox).pressSequentially("x");
    await page.locator(screen).getByRole("button", { name: "Clear filter" }).click();
    await page.clock.runFor(1000);
    await expect(page.locator(tiles).first()).toBeVisible();
    expect(param(page, "q")).toBeNull();
    await expect(page.locator(filterBox)).toHaveValue("");
    // The typed "x" never reached the address.
    expect((await historyLog(page)).filter((entry) => entry.url.includes("qx"))).toEqual([]);
  });
});

test.describe("sorting and tile size", () => {
  test("flipping \"By title\" twice leaves no dir; a new sort drops it", async ({ page, fake, product }) => {
    await openAlbums(page, product);
    const bar = page.locator(`${screen} [data-zuno=screen-browse-bar]`);
    await bar.getByRole("button", { name: /^By title/ }).click();
    await expect.poll(() => param(page, "sort")).toBe("title");
    expect(param(page, "dir")).toBeNull();
    await bar.getByRole("button", { name: /^By title/ }).click();
    await expect.poll(() => param(page, "dir")).toBe("desc");
    await expect(bar.getByRole("button", { name: /^By title/ })).toHaveAccessibleName(/Descending: switch to ascending/);
    await bar.getByRole("button", { name: /^By title/ }).click();
    await expect.poll(() => param(page, "dir")).toBeNull();
    await bar.getByRole("button", { name: /^By title/ }).click();
    await expect.poll(() => param(page, "dir")).toBe("desc");
    await bar.getByRole("button", { name: /^By year/ }).click();
    await expect.poll(() => param(page, "sort")).toBe("year");
    expect(param(page, "dir")).toBeNull();
    const last = (await fake.argsOf("albums_page")).at(-1)!.args as { sort: string; dir: string };
    expect([last.sort, last.dir]).toEqual(["year", "desc"]);
  });

  test("the slider changes the column count; an album page's Back link returns to the same sort and filter", async ({ page, fake, product }) => {
    void fake;
    await page.setViewportSize({ width: 1400, height: 900 });
    await openAlbums(page, product);
    await expect(page.locator(tiles).first()).toBeVisible({ timeout: 15_000 });
    const slider = page.locator(screen).getByRole("slider", { name: "Tile size" });
    await expect(slider).toHaveAttribute("aria-valuetext", "160 pixels");
    const at160 = await columns(page);
    await slider.focus();
    await page.keyboard.press("End");
    await expect(slider).toHaveAttribute("aria-valuetext", "280 pixels");
    await expect.poll(() => columns(page)).toBeLessThan(at160);
    await page.keyboard.press("Home");
    await expect(slider).toHaveAttribute("aria-valuetext", "120 pixels");
    await expect.poll(() => columns(page)).toBeGreaterThan(at160);

    await page.locator(`${screen} [data-zuno=screen-browse-bar]`).getByRole("button", { name: /^By year/ }).click();
    await page.locator(filterBox).fill("Album 0001");
    await expect.poll(() => param(page, "q")).toBe("Album 0001");
    await page.locator(tiles).first().locator("[data-zuno-part=cover]").click();
    await expect(page.locator(`${detail} h1`)).toBeVisible({ timeout: 15_000 });
    await page.locator(detail).getByRole("link", { name: "All albums" }).first().click();
    await expect(page.locator(filterBox)).toHaveValue("Album 0001");
    expect([param(page, "sort"), param(page, "q")]).toEqual(["year", "Album 0001"]);
    // The tile size lasts while the page does.
    await expect(page.locator(screen).getByRole("slider", { name: "Tile size" })).toHaveAttribute("aria-valuetext", "120 pixels");
  });
});

test.describe("an album's page", () => {
  for (const [why, path] of [
    ["the id 0", "/albums/0"],
    ["an id that is not a number", "/albums/abc"],
    ["an id of 16 digits", "/albums/1234567890123456"],
    ["an album the core does not know", "/albums/999"],
  ] as const) {
    test(`${why} shows the gone state with the way back`, async ({ page, fake, product }) => {
      await openAlbums(page, product, path);
      await expect(page.locator(detail).getByText("This album isn't in your library")).toBeVisible({ timeout: 15_000 });
      await expect(page.locator(detail).getByRole("link", { name: "All albums" }).last()).toHaveAttribute("href", /^\/albums/);
      // One not-found answer is final: no retries.
      expect((await fake.argsOf("album_page")).length).toBeLessThanOrEqual(1);
    });
  }

  test("the header shows the facts and the Hi-Res badge; a like shows at once and a refusal puts it back", async ({ page, fake, product }) => {
    await catalogueScene(page, { tracks: 200, albums: 20, artists: 5, albumPages: { 2: { hiRes: true, maxBitDepth: 24, maxSampleRateHz: 96_000, playCount: 3 } } });
    await page.goto(`${product}/albums/2`);
    await expect(page.locator(`${detail} [data-zuno-part=facts]`)).toHaveText(/^\d{4} · 10 songs · .+ · 3 plays$/, { timeout: 15_000 });
    await expect(page.locator(`${detail} [data-zuno-part=quality]`)).toHaveText("Hi-Res 24/96");
    const like = page.locator(detail).getByRole("button", { name: "Like Album 00002" });
    await expect(like).toHaveAttribute("aria-pressed", "false");

    await fake.hold("favorite_set");
    await fake.reject("favorite_set", { code: "SOMETHING_UNLISTED", message: "the likes could not be written", severity: "high" });
    await like.click();
    await expect(like).toHaveAttribute("aria-pressed", "true");
    await fake.release("favorite_set");
    await expect(page.locator("[data-zuno=toast]")).toContainText("Couldn't change the like.");
    await expect(like).toHaveAttribute("aria-pressed", "false");

    await fake.restore("favorite_set");
    await like.click();
    await expect(like).toHaveAttribute("aria-pressed", "true");
    expect((await fake.argsOf("favorite_set")).at(-1)).toEqual({ kind: "album", ids: [2], liked: true });
    // Read again afterwards, the page keeps the like the core stored.
    await expect.poll(async () => (await fake.argsOf("album_page")).length).toBeGreaterThan(2);
    await expect(like).toHaveAttribute("aria-pressed", "true");
  });

  test("\"More actions\" has no like, unlike or details and is off when nothing plays; a row's Shift+F10 menu has them", async ({ page, fake, product }) => {
    await openAlbums(page, product, "/albums/1");
    const more = page.locator(detail).getByRole("button", { name: "More actions" });
    await more.click();
    const menu = page.getByRole("menu", { name: "Album actions" });
    await expect(menu.getByRole("menuitem", { name: "Labels…" })).toBeVisible();
    for (const kept of ["Play", "Add to playlist…", "Edit metadata…"]) await expect(menu.getByRole("menuitem", { name: kept, exact: true })).toHaveCount(1);
    for (const left of ["Like", "Remove from liked", "Show details"]) await expect(menu.getByRole("menuitem", { name: left, exact: true })).toHaveCount(0);
    await page.keyboard.press("Escape");

    await page.locator(`${rows} [data-zuno-part=row]`).nth(1).focus();
    await page.keyboard.press("Shift+F10");
    const songMenu = page.getByRole("menu", { name: "Song actions" });
    await expect(songMenu.getByRole("menuitem", { name: "Like", exact: true })).toBeVisible();
    await expect(songMenu.getByRole("menuitem", { name: "Show details" })).toBeEnabled();
    // 24 px in from the row's left edge.
    const rowBox = (await page.locator(rows).nth(1).boundingBox())!;
    const menuBox = (await songMenu.boundingBox())!;
    expect(Math.round(menuBox.x - rowBox.x)).toBe(24);
    await page.keyboard.press("Escape");

    await page.goto(`${product}/albums/5`);
    await expect(page.locator(`${rows}[data-missing]`)).toHaveCount(10, { timeout: 15_000 });
    await expect(page.locator(detail).getByRole("button", { name: "More actions" })).toBeDisabled();
    await expect(page.locator(detail).getByRole("button", { name: "Play", exact: true })).toBeDisabled();
    await expect(page.locator(`${rows} [data-zuno-part=row]`).first()).toHaveAccessibleName("1. Track 41, file not found");
    // Rows whose files are missing are still reached by the arrows, and play nothing.
    const missing = page.locator(`${rows} [data-zuno-part=row]`);
    await missing.first().focus();
    await page.keyboard.press("ArrowDown");
    await expect(missing.nth(1)).toBeFocused();
    await page.keyboard.press("Enter");
    await page.keyboard.press("ContextMenu");
    await expect(page.getByRole("menu", { name: "Song actions" })).toBeVisible();
    expect(await fake.argsOf("play_queue")).toEqual([]);
  });

  test("Tab reaches the song list once from Play; the arrows, Home and End move in it; Enter plays from the row's place", async ({ page, fake, product }) => {
    await openAlbums(page, product, "/albums/1");
    const buttons = page.locator(`${rows} [data-zuno-part=row]`);
    await expect(buttons).toHaveCount(10, { timeout: 15_000 });
    await page.locator(detail).getByRole("button", { name: "Play", exact: true }).focus();
    const inList = () => page.evaluate(() => Boolean(document.activeElement?.closest("[data-zuno=album-track]")));
    let presses = 0;
    while (!(await inList()) && presses < 10) {
      await page.keyboard.press("Tab");
      presses += 1;
    }
    await expect(buttons.first()).toBeFocused();
    await page.keyboard.press("Tab");
    expect(await inList()).toBe(false);
    await page.keyboard.press("Shift+Tab");
    await expect(buttons.first()).toBeFocused();

    await page.keyboard.press("ArrowDown");
    await expect(buttons.nth(1)).toBeFocused();
    await page.keyboard.press("Control+ArrowDown");
    await expect(buttons.nth(1)).toBeFocused();
    await page.keyboard.press("End");
    await expect(buttons.nth(9)).toBeFocused();
    await page.keyboard.press("ArrowDown");
    await expect(buttons.nth(9)).toBeFocused();
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("Enter");
    await expect.poll(async () => (await fake.argsOf("play_queue")).length).toBe(1);
    const [played] = await fake.argsOf("play_queue");
    expect(played!.startIndex).toBe(8);
    expect(played!.trackIds).toEqual(Array.from({ length: 10 }, (_, i) => i + 1));
    expect(played!.source).toEqual({ kind: "album", id: 1, label: "Album 00001" });
    // The active row keeps the one tab stop.
    await expect(buttons.nth(8)).toHaveAttribute("tabindex", "0");
    await expect(buttons.first()).toHaveAttribute("tabindex", "-1");
  });
});

test("\"night transit\" typed 5 ms apart stays whole while the albums answer late", async ({ page, fake, product }) => {
  test.setTimeout(60_000);
  await openAlbums(page, product);
  await expect(page.locator(tiles).first()).toBeVisible({ timeout: 15_000 });
  await fake.slow("albums_page", 300);
  const unthrottle = await throttleCpu(page, 4);
  await page.locator(filterBox).focus();
  await typeQuickly(page, "night transit");
  await expect(page.locator(filterBox)).toHaveValue("night transit");
  await unthrottle();
  await expect.poll(() => param(page, "q")).toBe("night transit");
  await expect(page.locator(filterBox)).toHaveValue("night transit");
  await expect(page.locator(`${tiles} [data-zuno-part=title]`)).toHaveText(["Night Transit"]);
});
