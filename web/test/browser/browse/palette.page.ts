// The command palette on the product page against the fake core: Ctrl+K from a screen's field
// and from its own, the top bar's button, the commands for one letter, the shared preview after
// its pause, the keys of the field, what the music items play, the playlists, the recent searches,
// a failing preview, and quick typing against a slow core.
import type { Page } from "@playwright/test";

import { clockRounds, expect, test, throttleCpu, typeQuickly, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith } from "../seeded-settings";
import { playlistScene } from "../collections/playlist-scene";
import { catalogueScene } from "./scene";

const dialog = "[data-zuno=command-palette-dialog]";
const field = `${dialog} [data-zuno-part=input]`;
const options = `${dialog} [data-zuno-part=option]`;
const section = (id: string) => `${dialog} [role=group][data-group=${id}]`;
const filterBox = "[data-zuno=track-list-toolbar] [data-zuno-part=filter]";
const previewCommands = ["tracks_page", "albums_page", "artists_page"];

/** The search preview's calls so far (the ones of 8 rows), with the text each asked for. */
async function previewCalls(fake: FakeCoreControl) {
  return (await fake.calls())
    .filter((call) => previewCommands.includes(call.command))
    .map((call) => {
      const args = call.args.args as { filter?: { text: string | null }; text?: string | null; limit: number };
      return { command: call.command, text: args.filter ? args.filter.text : args.text, limit: args.limit };
    })
    .filter((call) => call.limit === 8 && call.text !== null && call.text !== "");
}

const optionLabels = (page: Page, group: string) => page.locator(`${section(group)} [data-zuno-part=option] span.truncate:first-child`);

async function openShell(page: Page, product: string, path = "/home") {
  await catalogueScene(page, { tracks: 30, albums: 3, artists: 5 });
  await page.goto(`${product}${path}`);
  await expect(page.locator("[data-zuno=app-shell]")).toBeVisible({ timeout: 15_000 });
}

async function openPalette(page: Page) {
  await page.keyboard.press("Control+k");
  await expect(page.locator(field)).toBeFocused();
}

test.describe("opening and closing", () => {
  test("Ctrl+K opens the palette from the Tracks filter box; Ctrl+K in the palette closes it and focus goes back to the box", async ({ page, fake, product }) => {
    void fake;
    await openShell(page, product, "/tracks");
    await page.locator(filterBox).focus();
    await openPalette(page);
    await expect(page.getByRole("dialog", { name: "Command palette" })).toBeVisible();
    await expect(page.locator(field)).toHaveAttribute("role", "combobox");
    await expect(page.locator(field)).toHaveAccessibleName("Search music and commands");
    await expect(page.locator(field)).toHaveAttribute("placeholder", "Search music or type a command…");
    await page.keyboard.press("Control+k");
    await expect(page.getByRole("dialog", { name: "Command palette" })).toHaveCount(0);
    await expect(page.locator(filterBox)).toBeFocused();
    // Escape closes it too.
    await openPalette(page);
    await page.keyboard.press("Escape");
    await expect(page.getByRole("dialog", { name: "Command palette" })).toHaveCount(0);
  });

  test("a palette opened again starts over, with the answers of the new opening, and gives focus back to where each opening came from", async ({ page, fake, product }) => {
    void fake;
    await openShell(page, product, "/tracks");
    await page.locator(filterBox).focus();
    await openPalette(page);
    await page.locator(field).fill("track 2");
    await expect(page.locator(`${section("search-tracks")} [data-zuno-part=option]`)).toHaveCount(8);
    await page.keyboard.press("End");
    await expect(page.locator(options).last()).toHaveAttribute("aria-selected", "true");
    await page.keyboard.press("Escape");
    await expect(page.getByRole("dialog", { name: "Command palette" })).toHaveCount(0);
    await expect(page.locator(filterBox)).toBeFocused();

    // Closed, it is out of the way: Tab from the page's last control does not reach its field, and
    // the page's own shortcuts apply.
    await page.evaluate(() => {
      const controls = Array.from(document.querySelectorAll<HTMLElement>("a[href], button:not([disabled]), input:not([disabled]), [tabindex]:not([tabindex='-1'])"));
      const last = controls.filter((control) => !control.closest("[data-zuno=command-palette-dialog]") && control.checkVisibility()).at(-1);
      last?.focus();
    });
    await page.keyboard.press("Tab");
    await expect(page.locator(field)).not.toBeFocused();
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await page.keyboard.press("Control+,");
    await expect.poll(() => new URL(page.url()).pathname).toBe("/settings");

    // Opened from the top bar: an empty field, the first option active and the list at its top.
    const button = page.locator("[data-zuno=top-bar] [data-zuno-part=search]");
    await button.click();
    await expect(page.locator(field)).toBeFocused();
    await expect(page.locator(field)).toHaveValue("");
    await expect(page.locator(options).first()).toHaveAttribute("aria-selected", "true");
    await expect(page.locator(field)).toHaveAttribute("aria-activedescendant", (await page.locator(options).first().getAttribute("id")) ?? "");
    await expect(page.locator(`${section("search-tracks")} [data-zuno-part=option]`)).toHaveCount(0);
    expect(await page.locator(`${dialog} [role=listbox]`).evaluate((list) => list.scrollTop)).toBe(0);
    // Running the last option ("See all results") remembers the query; the next opening lists it.
    await page.locator(field).fill("track 2");
    await expect(page.locator(`${section("search-tracks")} [data-zuno-part=option]`)).toHaveCount(8);
    await page.keyboard.press("End");
    await page.keyboard.press("Enter");
    await expect.poll(() => new URL(page.url()).pathname).toBe("/search");
    await button.click();
    await expect(optionLabels(page, "search-recent")).toHaveText(["track 2"]);
    await page.keyboard.press("Escape");
    await expect(button).toBeFocused();
  });

  test("songs that answer after the palette closed are not shown by its next opening", async ({ page, fake, product }) => {
    await openShell(page, product);
    await openPalette(page);
    await fake.hold("tracks_page");
    await page.locator(field).fill("track 2");
    await expect.poll(async () => (await previewCalls(fake)).length).toBe(3);
    await page.keyboard.press("Escape");
    await expect(page.getByRole("dialog", { name: "Command palette" })).toHaveCount(0);
    await fake.release("tracks_page");
    await openPalette(page);
    await expect(page.locator(field)).toHaveValue("");
    await expect(page.locator(section("actions"))).toBeVisible();
    await expect(page.locator(`${dialog} [role=listbox]`)).toHaveAttribute("aria-busy", "false");
    await expect(page.locator(section("search-tracks"))).toHaveCount(0);
  });

  test("closed, its backdrop is neither drawn nor hit; open, it is drawn and a press on it closes the palette", async ({ page, fake, product }) => {
    void fake;
    await openShell(page, product, "/tracks");
    const backdrop = page.locator("[data-zuno=command-palette-dialog-overlay]");
    await openPalette(page);
    await expect(backdrop).toBeVisible();
    // Beside the panel, on the backdrop alone.
    await page.mouse.click(5, 300);
    await expect(page.getByRole("dialog", { name: "Command palette" })).toHaveCount(0);
    await expect(backdrop).toBeHidden();
    await expect(page.locator(filterBox)).toHaveCount(1);
    // A press where the closed backdrop lies reaches the page under it.
    await page.locator(filterBox).click();
    await expect(page.locator(filterBox)).toBeFocused();
    await page.locator("[data-zuno=sidebar] a[href='/albums']").click();
    await expect.poll(() => new URL(page.url()).pathname).toBe("/albums");
  });

  test("the top bar's search button opens it without starting a window drag", async ({ page, fake, product }) => {
    await openShell(page, product);
    const button = page.locator("[data-zuno=top-bar] [data-zuno-part=search]");
    await expect(button).toHaveAccessibleName("Search or run a command");
    await expect(button.locator("[data-zuno=kbd]")).toHaveText(["Ctrl", "K"]);
    await button.click();
    await expect(page.locator(field)).toBeFocused();
    expect((await fake.calls()).filter((call) => call.command === "window_start_drag")).toHaveLength(0);
  });
});

test.describe("what it lists", () => {
  test("one letter shows the commands and the see-all item but no music, and asks no preview", async ({ page, fake, product }) => {
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await openShell(page, product);
    await openPalette(page);
    await page.locator(field).pressSequentially("g");
    await page.clock.runFor(1000);
    await expect(page.locator(section("actions"))).toBeVisible();
    await expect(page.locator(section("search-all"))).toHaveText(/See all results for “g”/);
    for (const music of ["search-tracks", "search-albums", "search-artists"]) await expect(page.locator(section(music))).toHaveCount(0);
    expect(await previewCalls(fake)).toEqual([]);
    // The palette's own actions are not listed.
    await expect(page.locator(options, { hasText: "Open the command palette" })).toHaveCount(0);
  });

  test("\"set\" ranks Go to Settings first among the commands, and Enter leads to the settings", async ({ page, fake, product }) => {
    void fake;
    await openShell(page, product);
    await openPalette(page);
    await page.locator(field).fill("set");
    await expect(optionLabels(page, "actions").first()).toHaveText("Go to Settings");
    await page.keyboard.press("Enter");
    await expect(page.getByRole("dialog", { name: "Command palette" })).toHaveCount(0);
    await expect.poll(() => new URL(page.url()).pathname).toBe("/settings");
  });

  test("after 200 ms one set of three preview calls feeds all three sections; a changed query keeps the old songs until its answer", async ({ page, fake, product }) => {
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await openShell(page, product);
    await page.clock.pauseAt(new Date("2026-01-02T03:10:00Z"));
    await openPalette(page);
    await page.locator(field).pressSequentially("track 1");
    await page.clock.runFor(190);
    expect(await previewCalls(fake)).toEqual([]);
    await page.clock.runFor(20);
    await expect.poll(async () => (await previewCalls(fake)).length, clockRounds).toBe(3);
    expect((await previewCalls(fake)).map((call) => call.command).sort()).toEqual(["albums_page", "artists_page", "tracks_page"]);
    await expect(page.locator(`${section("search-tracks")} [data-zuno-part=option]`)).toHaveCount(8);
    await expect(page.locator(`${dialog} [role=listbox]`)).toHaveAttribute("aria-busy", "false");

    await fake.hold("tracks_page");
    await page.locator(field).fill("track 2");
    await page.clock.runFor(250);
    await expect.poll(async () => (await previewCalls(fake)).length, clockRounds).toBe(6);
    await expect(page.locator(`${dialog} [role=listbox]`)).toHaveAttribute("aria-busy", "true");
    await expect(optionLabels(page, "search-tracks").first()).toHaveText("Track 19");
    await fake.release("tracks_page");
    await expect(optionLabels(page, "search-tracks").first()).toHaveText("Track 29");
  });

  test("a failing preview empties the three music sections only", async ({ page, fake, product }) => {
    await openShell(page, product);
    await fake.reject("albums_page", { code: "SOMETHING_UNLISTED", message: "refused", severity: "high" });
    await openPalette(page);
    await page.locator(field).fill("track");
    await expect(page.locator(section("search-all"))).toBeVisible();
    await expect.poll(async () => (await previewCalls(fake)).length).toBe(3);
    await expect(page.locator(`${dialog} [role=listbox]`)).toHaveAttribute("aria-busy", "false");
    for (const music of ["search-tracks", "search-albums", "search-artists"]) await expect(page.locator(section(music))).toHaveCount(0);
    await expect(page.locator(section("actions"))).toBeVisible();
  });
});

test.describe("the playlists", () => {
  test("\"ev\" lists the playlists holding it under Playlists with their song count, \"e\" lists none; picking one plays the playlist and remembers the query", async ({ page, fake, product }) => {
    await playlistScene(page, {
      playlists: [
        { name: "Evening", trackIds: [6, 2, 8] },
        { name: "Morning", trackIds: [1] },
        { name: "Steve's mix", trackIds: [4] },
      ],
    });
    await openShell(page, product);
    await openPalette(page);
    await page.locator(field).fill("e");
    await expect(page.locator(section("search-all"))).toBeVisible();
    await expect(page.locator(section("search-playlists"))).toHaveCount(0);
    await page.locator(field).fill("ev");
    await expect(optionLabels(page, "search-playlists")).toHaveText(["Evening", "Steve's mix"]);
    await expect(page.locator(section("search-playlists"))).toContainText("Playlists");
    await expect(page.locator(`${section("search-playlists")} [data-zuno-part=option]`).first()).toContainText("3 songs");
    await page.locator(field).fill("is:liked even");
    await expect(optionLabels(page, "search-playlists")).toHaveText(["Evening"]);
    await page.locator(`${section("search-playlists")} [data-zuno-part=option]`).first().click();
    await expect.poll(() => fake.argsOf("play_queue")).toHaveLength(1);
    expect((await fake.argsOf("play_queue"))[0]).toEqual({ trackIds: [6, 2, 8], startIndex: 0, source: { kind: "playlist", id: 1, label: "Evening" } });
    const written = (await fake.argsOf("update_settings")).map((args) => (args.update as { value: { recentSearches?: string[] } }).value.recentSearches);
    expect(written.at(-1)?.[0]).toBe("is:liked even");
  });
});

test.describe("the recent searches", () => {
  test.use({ seed: false });

  test("an empty query lists the recent searches first, in their stored order", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({ general: { recentSearches: ["dusk", "glass", "Track 1"] } }));
    await openShell(page, product);
    await openPalette(page);
    await expect(page.locator(`${dialog} [role=group]`).first()).toHaveAttribute("data-group", "search-recent");
    await expect(optionLabels(page, "search-recent")).toHaveText(["dusk", "glass", "Track 1"]);
    await page.keyboard.press("Enter");
    await expect.poll(() => new URL(page.url()).pathname).toBe("/search");
    expect(new URL(page.url()).searchParams.get("q")).toContain("dusk");
  });
});

test.describe("running items", () => {
  test("arrows wrap from the last option to the first; Enter closes the palette before the song plays", async ({ page, fake, product }) => {
    await openShell(page, product);
    await openPalette(page);
    await page.locator(field).fill("track 2");
    await expect(page.locator(`${section("search-tracks")} [data-zuno-part=option]`)).toHaveCount(8);
    const all = page.locator(options);
    const count = await all.count();
    await page.keyboard.press("End");
    await expect(all.nth(count - 1)).toHaveAttribute("aria-selected", "true");
    await page.keyboard.press("ArrowDown");
    await expect(all.first()).toHaveAttribute("aria-selected", "true");
    await expect(page.locator(field)).toHaveAttribute("aria-activedescendant", (await all.first().getAttribute("id")) ?? "");
    await page.keyboard.press("ArrowUp");
    await expect(all.nth(count - 1)).toHaveAttribute("aria-selected", "true");

    // The third song: Home, then down past the commands to the songs.
    await page.keyboard.press("Home");
    const songs = page.locator(`${section("search-tracks")} [data-zuno-part=option]`);
    while ((await songs.nth(2).getAttribute("aria-selected")) !== "true") await page.keyboard.press("ArrowDown");
    await fake.hold("play_queue");
    await page.keyboard.press("Enter");
    await expect(page.getByRole("dialog", { name: "Command palette" })).toHaveCount(0);
    await expect.poll(() => fake.argsOf("play_queue")).toHaveLength(1);
    expect((await fake.argsOf("play_queue"))[0]).toEqual({ trackIds: [29, 28, 27, 26, 25, 24, 23, 22], startIndex: 2, source: { kind: "search", id: null, label: "track 2" } });
    await fake.release("play_queue");
    const written = (await fake.argsOf("update_settings")).map((args) => (args.update as { value: { recentSearches?: string[] } }).value.recentSearches);
    expect(written).toContainEqual(["track 2"]);
  });

  test("an opening's empty query draws all of its commands, and ArrowUp at once goes to the last, drawn and in view", async ({ page, fake, product }) => {
    void fake;
    await openShell(page, product);
    await page.keyboard.press("Control+k");
    // Straight after the key, before the options drawn after the first frame may be there.
    await page.keyboard.press("ArrowUp");
    // Every enabled command of the shell, more than a first frame draws.
    const commands = page.locator(`${section("actions")} [data-zuno-part=option]`);
    await expect(commands).toHaveCount(21);
    const last = commands.nth(20);
    await expect(last).toHaveAttribute("aria-selected", "true");
    await expect(page.locator(field)).toHaveAttribute("aria-activedescendant", (await last.getAttribute("id")) ?? "");
    await expect(last).toBeInViewport();
    // A letter brings the first option back, at the top of the list.
    await page.keyboard.press("g");
    await expect(page.locator(options).first()).toHaveAttribute("aria-selected", "true");
    await expect(page.locator(options).first()).toBeInViewport();
  });

  test("an artist plays everything by its name", async ({ page, fake, product }) => {
    await openShell(page, product);
    await openPalette(page);
    await page.locator(field).fill("artist 0001");
    const artist = page.locator(`${section("search-artists")} [data-zuno-part=option]`).first();
    await expect(artist).toBeVisible();
    const name = (await artist.locator("span.truncate").first().textContent()) ?? "";
    await artist.click();
    await expect(page.getByRole("dialog", { name: "Command palette" })).toHaveCount(0);
    await expect.poll(() => fake.argsOf("get_artist_detail")).toHaveLength(1);
    expect((await fake.argsOf("get_artist_detail"))[0]).toMatchObject({ artist: name });
  });

  test("\"glass field\" typed 5 ms apart against a core that answers after 300 ms stays whole in the field and in the last preview", async ({ page, fake, product }) => {
    test.setTimeout(90_000);
    await openShell(page, product);
    for (const command of previewCommands) await fake.slow(command, 300);
    await openPalette(page);
    const unthrottle = await throttleCpu(page, 4);
    const text = "glass field";
    await typeQuickly(page, text.slice(0, 5));
    await new Promise((resolve) => setTimeout(resolve, 205));
    await typeQuickly(page, text.slice(5));
    await expect(page.locator(field)).toHaveValue(text);
    await unthrottle();
    await expect.poll(async () => (await previewCalls(fake)).at(-1)?.text, { timeout: 15_000 }).toBe(text);
    await expect(page.locator(field)).toHaveValue(text);
  });
});
