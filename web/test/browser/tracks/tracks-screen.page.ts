// The Tracks screen on the product page against the fake core: the filters in the address and
// the filter box's pause, the screen's states, Ctrl+F, the saved views and their undo, applying a
// view, and the column chooser's moves.
import type { Page } from "@playwright/test";

import { trackRowFixture } from "../../fake-core/track-row-fixture";
import { clockRounds, expect, test, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith } from "../seeded-settings";
import type { TrackRowDto } from "../../../ipc/generated/wire-types";

const screenToolbar = "[data-zuno=track-list-toolbar]";
const filterBox = `${screenToolbar} [data-zuno-part=filter]`;
const tableRows = "[data-zuno=track-row]";

/** The fake core's generated library holds `count` tracks from the first request on. */
async function libraryOf(page: Page, count: number) {
  await page.addInitScript((n) => {
    (window as unknown as { __ZUNO_FAKE__: { core: { state: { trackLibrary: { count: number } } } } }).__ZUNO_FAKE__.core.state.trackLibrary.count = n;
  }, count);
}

/** `/tracks` with these search parameters, JSON-encoded as the router writes them. */
const tracksUrl = (product: string, search: Record<string, unknown> = {}) => {
  const query = new URLSearchParams(Object.entries(search).map(([key, value]) => [key, JSON.stringify(value)])).toString();
  return `${product}/tracks${query ? `?${query}` : ""}`;
};

async function openTracks(page: Page, url: string) {
  await page.goto(url);
  await expect(page.locator(screenToolbar)).toBeVisible({ timeout: 15_000 });
}

const page0 = (rows: TrackRowDto[]) => ({ rows, total: rows.length });
const pageFilters = async (fake: FakeCoreControl) =>
  (await fake.argsOf("tracks_page")).map((args) => (args.args as { filter: Record<string, unknown>; sort: string; dir: string }));
const layoutWrites = async (fake: FakeCoreControl) =>
  (await fake.argsOf("update_settings"))
    .map((args) => args.update as { group: string; value: Record<string, unknown> })
    .filter((update) => update.group === "layout")
    .map((update) => update.value);
/** The address's search, each value read as the router writes it: JSON, or a plain text that is no JSON. */
const searchOf = (page: Page) =>
  Object.fromEntries(
    [...new URL(page.url()).searchParams].map(([key, value]) => {
      try {
        return [key, JSON.parse(value) as unknown];
      } catch {
        return [key, value];
      }
    }),
  );
const libraryEntry = (page: Page) => page.locator("[data-zuno=sidebar]").getByRole("link", { name: "Library", exact: true });
/** Moves the paused clock half a second at a time until the list's error shows (its retries wait
 * on the clock). */
const errorShownOnTheClock = (page: Page) =>
  expect
    .poll(async () => {
      await page.clock.runFor(500);
      return page.locator("[data-zuno=query-boundary][data-zuno-part=error]").count();
    }, { ...clockRounds, timeout: 15_000 })
    .toBe(1);
const headerTexts = (page: Page) => page.locator("[data-zuno=track-table] [role=columnheader]").evaluateAll((cells) => cells.map((cell) => cell.textContent ?? ""));

test.describe("the filters in the address", () => {
  test("labels 3,3,x,-1,4 in the address filter by [3, 4]", async ({ page, fake, product }) => {
    await libraryOf(page, 40);
    await openTracks(page, `${product}/tracks?labels=3,3,x,-1,4`);
    await expect(page.locator(tableRows).first()).toBeVisible();
    const sent = await pageFilters(fake);
    expect(sent.length).toBeGreaterThan(0);
    expect(sent.map((args) => args.filter.labelIds)).toEqual(sent.map(() => [3, 4]));
  });

  test("three quick letters write one address change 200 ms after the last, replacing the entry; Back leaves the screen", async ({ page, fake, product }) => {
    await libraryOf(page, 40);
    // Every history write of the page, with its address.
    await page.addInitScript(() => {
      const writes: string[] = [];
      (window as unknown as { __historyWrites: string[] }).__historyWrites = writes;
      for (const method of ["pushState", "replaceState"] as const) {
        const original = history[method].bind(history);
        history[method] = (state, unused, url) => {
          writes.push(`${method} ${String(url)}`);
          original(state, unused, url);
        };
      }
    });
    const writesWithText = () =>
      page.evaluate(() => (window as unknown as { __historyWrites: string[] }).__historyWrites.filter((write) => write.includes("q=")));

    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await page.goto(`${product}/home`);
    await libraryEntry(page).click();
    await expect(page.locator(tableRows).first()).toBeVisible({ timeout: 15_000 });
    await page.clock.pauseAt(new Date("2026-01-02T03:05:05Z"));
    const entries = await page.evaluate(() => history.length);

    await page.locator(filterBox).focus();
    for (const letter of "tra") {
      await page.keyboard.type(letter);
      await page.clock.runFor(120);
    }
    await page.clock.runFor(200 - 120 - 1);
    expect(await writesWithText()).toEqual([]);
    await page.clock.runFor(1);
    await expect.poll(writesWithText).toEqual([expect.stringMatching(/^replaceState .*\?q=tra$/)]);
    expect(searchOf(page)).toEqual({ q: "tra" });
    expect(await page.evaluate(() => history.length)).toBe(entries);
    await expect.poll(async () => (await pageFilters(fake)).filter((args) => args.filter.text !== null).map((args) => args.filter.text)).toEqual(["tra"]);

    await page.goBack();
    await expect(page).toHaveURL(/\/home$/);
  });

  test("Back to an address with another text puts that text in the box, and writes nothing back", async ({ page, fake, product }) => {
    void fake;
    await libraryOf(page, 40);
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await openTracks(page, tracksUrl(product, { q: "Track 1" }));
    await page.clock.pauseAt(new Date("2026-01-02T03:05:05Z"));
    await expect(page.locator(filterBox)).toHaveValue("Track 1");
    await libraryEntry(page).click();
    await expect(page.locator(filterBox)).toHaveValue("");
    await page.clock.runFor(300);
    await page.goBack();
    await expect(page.locator(filterBox)).toHaveValue("Track 1");
    await page.clock.runFor(300);
    expect(searchOf(page)).toEqual({ q: "Track 1" });
  });

  test("with Liked only on and nothing liked: No liked tracks yet; with text too: No tracks match; Clear filters shows the list", async ({ page, fake, product }) => {
    void fake;
    await libraryOf(page, 40);
    await openTracks(page, tracksUrl(product));
    await page.locator(`${screenToolbar} [data-zuno-part=liked-filter]`).click();
    await expect(page.locator("[data-zuno=liked-empty]")).toContainText("No liked tracks yet");
    await expect(page.locator(`${screenToolbar} h1`)).toHaveText("Liked songs");
    expect(searchOf(page)).toEqual({ liked: true });

    await page.locator(filterBox).fill("Track");
    await expect(page.locator("[data-zuno=filtered-empty]")).toContainText("No tracks match");
    await expect(page.locator("[data-zuno=liked-empty]")).toHaveCount(0);

    await page.locator("[data-zuno=filtered-empty]").getByRole("button", { name: "Clear filters" }).click();
    await expect(page.locator(tableRows).first()).toBeVisible();
    await expect(page.locator(filterBox)).toHaveValue("");
    await expect(page.locator(`${screenToolbar} [data-zuno-part=liked-filter]`)).toHaveAttribute("aria-pressed", "false");
    expect(searchOf(page)).toEqual({});
  });

  test("Ctrl+F inside another field focuses the filter box and selects its text", async ({ page, fake, product }) => {
    void fake;
    await libraryOf(page, 40);
    await openTracks(page, tracksUrl(product, { q: "Track 3" }));
    await page.evaluate(() => {
      const other = document.createElement("input");
      other.id = "other-field";
      document.body.append(other);
      other.focus();
    });
    await page.keyboard.press("Control+f");
    await expect(page.locator(filterBox)).toBeFocused();
    expect(await page.locator(filterBox).evaluate((box: HTMLInputElement) => [box.selectionStart, box.selectionEnd])).toEqual([0, "Track 3".length]);
  });
});

test.describe("labels", () => {
  /** The fake core knows these labels from the first request on. */
  async function labelsOf(page: Page, labels: { id: number; name: string; color: string }[]) {
    await page.addInitScript((list) => {
      const state = (window as unknown as { __ZUNO_FAKE__: { core: { state: { labels: { list: unknown[]; nextId: number } } } } }).__ZUNO_FAKE__.core.state;
      state.labels.list.push(...list);
      state.labels.nextId = list.length + 1;
    }, labels);
  }
  const chips = (page: Page) => page.locator("[data-zuno=track-filter-chips]");

  test("with no labels the toolbar's label filter is not drawn; with one it is, and choosing it writes the address", async ({ page, fake, product }) => {
    void fake;
    await libraryOf(page, 40);
    await openTracks(page, tracksUrl(product));
    await expect(page.locator(`${screenToolbar} [data-zuno=label-filter]`)).toHaveCount(0);

    await labelsOf(page, [{ id: 1, name: "Road", color: "red" }]);
    await openTracks(page, tracksUrl(product));
    await page.locator(`${screenToolbar} [data-zuno=label-filter] [data-zuno-part=menu-button]`).click();
    await page.getByRole("menuitemcheckbox", { name: "Road" }).click();
    await expect.poll(() => searchOf(page)).toEqual({ labels: [1] });
    // The toolbar's filter draws no chips of its own: the chips row does.
    await expect(page.locator(`${screenToolbar} [data-zuno=label-filter] [data-zuno-part=chip]`)).toHaveCount(0);
    await expect(chips(page).getByRole("button", { name: "Remove filter: Road" })).toBeVisible();
  });

  test("a chosen label that no longer exists has no chip, and the row goes when it was the only filter", async ({ page, fake, product }) => {
    await libraryOf(page, 40);
    await labelsOf(page, [{ id: 1, name: "Road", color: "red" }]);
    await openTracks(page, tracksUrl(product, { labels: [1, 9] }));
    await expect(chips(page).locator("[data-zuno-part=chip]")).toHaveCount(1);
    await expect(chips(page).locator("[data-zuno-part=chip]")).toHaveAccessibleName("Remove filter: Road");

    await page.evaluate(() => {
      const core = (window as unknown as { __ZUNO_FAKE__: { core: { state: { labels: { list: unknown[] } } } } }).__ZUNO_FAKE__.core;
      core.state.labels.list = [];
    });
    await fake.emit("collections:changed", { scope: "labels" });
    await expect(chips(page)).toHaveCount(0);
    // The filter itself stays in the address until it is turned off.
    expect(searchOf(page)).toEqual({ labels: [1, 9] });
  });

  test("a chip press turns its filter off and gives the focus back to the filter box; Clear all turns every one off", async ({ page, fake, product }) => {
    void fake;
    await libraryOf(page, 40);
    await labelsOf(page, [
      { id: 1, name: "Road", color: "red" },
      { id: 2, name: "A rather long label name", color: "blue" },
    ]);
    await openTracks(page, tracksUrl(product, { liked: true, labels: [2, 1] }));
    // Labels in the order of the label list.
    await expect(chips(page).locator("[data-zuno-part=chip]")).toHaveText(["Liked only", "Road", "A rather long label name"]);
    await chips(page).getByRole("button", { name: "Remove filter: Road" }).click();
    await expect(page.locator(filterBox)).toBeFocused();
    expect(searchOf(page)).toEqual({ liked: true, labels: [2] });

    await chips(page).getByRole("button", { name: "Clear all" }).click();
    await expect(chips(page)).toHaveCount(0);
    await expect(page.locator(filterBox)).toBeFocused();
    expect(searchOf(page)).toEqual({});
  });

  test("Clear all counts the filter text: one chip and a text show it, one chip alone does not", async ({ page, fake, product }) => {
    void fake;
    await libraryOf(page, 40);
    await openTracks(page, tracksUrl(product, { liked: true }));
    await expect(chips(page).locator("[data-zuno-part=chip]")).toHaveText(["Liked only"]);
    await expect(chips(page).locator("[data-zuno-part=clear-all]")).toHaveCount(0);
    await openTracks(page, tracksUrl(product, { liked: true, q: "Track" }));
    await chips(page).locator("[data-zuno-part=clear-all]").click();
    await expect(page.locator(filterBox)).toHaveValue("");
    expect(searchOf(page)).toEqual({});
  });
});

test.describe("the screen's states", () => {
  test("the skeleton while the first page loads, then the list with its sort", async ({ page, fake, product }) => {
    await libraryOf(page, 40);
    await fake.beforeLoad("hold", "tracks_page");
    await page.goto(tracksUrl(product));
    await expect(page.locator("[role=status][aria-busy=true] [data-zuno=skeleton]").first()).toBeVisible({ timeout: 15_000 });
    await expect(page.locator(screenToolbar)).toHaveCount(0);
    await fake.release("tracks_page");
    await expect(page.locator(tableRows).first()).toBeVisible();
    await expect(page.locator(`${screenToolbar} [data-zuno-part=sort]`)).toHaveText("Sorted by artist · ascending");
  });

  test("an empty library without filters shows No Records Found, without the toolbar", async ({ page, fake, product }) => {
    void fake;
    await libraryOf(page, 0);
    await page.goto(tracksUrl(product));
    await expect(page.getByText("No Records Found")).toBeVisible({ timeout: 15_000 });
    await expect(page.locator(screenToolbar)).toHaveCount(0);
  });

  test("a first page that fails shows the error with a retry that loads the list", async ({ page, fake, product }) => {
    await fake.beforeLoad("reject", "tracks_page", { code: "DB_FIND_TRACKS_FAILED", message: "no", severity: "high" });
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await page.goto(tracksUrl(product));
    // Two retries, 1 s and 2 s apart, before the failure shows.
    await errorShownOnTheClock(page);
    await expect(page.locator(screenToolbar)).toHaveCount(0);
    await fake.reply("tracks_page", page0([trackRowFixture(1)]));
    await page.getByRole("button", { name: "Try again" }).click();
    await expect(page.locator(tableRows).first()).toBeVisible();
  });

  test("a filter the core cannot search leaves the toolbar, so the text can be changed back", async ({ page, fake, product }) => {
    void fake;
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await page.addInitScript((rows) => {
      const core = (window as unknown as { __ZUNO_FAKE__: { core: { reply(command: string, value: unknown): void } } }).__ZUNO_FAKE__.core;
      core.reply("tracks_page", (args: { args: { filter: { text: string | null } } }) => {
        if (args.args.filter.text === "bad") throw new Error("DB_SEARCH_FAILED");
        return { rows, total: rows.length };
      });
    }, [trackRowFixture(1), trackRowFixture(2)]);
    await openTracks(page, tracksUrl(product));
    await page.locator(filterBox).fill("bad");
    await errorShownOnTheClock(page);
    await expect(page.locator(screenToolbar)).toBeVisible();
    await page.locator(filterBox).fill("");
    await page.clock.runFor(200);
    await expect(page.locator(tableRows)).toHaveCount(2);
  });
});

test.describe("saved views", () => {
  test.use({ seed: false });

  const storedView = (n: number) => ({ id: `view-${n}`, name: `View ${n}`, sort: "title", dir: "asc", columns: ["artist", "duration"], text: "", liked: false });

  async function openViews(page: Page) {
    await page.locator("[data-zuno=track-views] [data-zuno-part=views-button]").click();
    return page.getByRole("dialog", { name: "Saved views" });
  }

  test("with 20 stored a 21st cannot be saved, while a name differing only in case can replace", async ({ page, fake, product }) => {
    await libraryOf(page, 40);
    await startWith(page, fake, settingsWith({ layout: { trackViews: Array.from({ length: 20 }, (_, i) => storedView(i + 1)) } }));
    await openTracks(page, tracksUrl(product));
    const menu = await openViews(page);
    await expect(menu.locator("[data-zuno-part=saved-views] [data-zuno-part=view]")).toHaveCount(20);
    const name = menu.getByLabel("Save the current view as");
    await name.fill("Another view");
    await expect(menu.getByRole("button", { name: "Save", exact: true })).toBeDisabled();
    await expect(menu.getByRole("status")).toHaveText("You can save up to 20 views. Delete one to save another.");
    await name.press("Enter");
    await name.fill("  view 3 ");
    await expect(menu.getByRole("status")).toHaveText("A view with this name exists: saving replaces it.");
    await expect(menu.getByRole("button", { name: "Replace" })).toBeEnabled();
    expect(await layoutWrites(fake)).toEqual([]);
  });

  test("replacing and deleting are each undone from their toast", async ({ page, fake, product }) => {
    await libraryOf(page, 40);
    await startWith(page, fake, settingsWith({ layout: { trackViews: [storedView(1), storedView(2)] } }));
    await openTracks(page, tracksUrl(product, { liked: true }));
    const menu = await openViews(page);
    const name = menu.getByLabel("Save the current view as");
    await name.fill("VIEW 1");
    await menu.getByRole("button", { name: "Replace" }).click();
    await expect(name).toHaveValue("");
    const toast = page.locator("[data-zuno=toast]", { hasText: "Replaced the view “View 1”." });
    await expect(toast).toBeVisible();
    await expect.poll(async () => (await layoutWrites(fake)).map((layout) => layout.trackViews)).toEqual([
      [{ id: "view-1", name: "View 1", sort: "artist", dir: "asc", columns: ["artist", "album", "duration"], text: "", liked: true }, storedView(2)],
    ]);
    await toast.getByRole("button", { name: "Undo" }).click();
    await expect.poll(async () => (await layoutWrites(fake)).at(-1)?.trackViews).toEqual([storedView(1), storedView(2)]);

    // The press on the toast closed the menu.
    await openViews(page);
    await menu.getByRole("button", { name: "Delete view View 1" }).click();
    await expect(name).toBeFocused();
    await expect(menu.locator("[data-zuno-part=saved-views] [data-zuno-part=view]")).toHaveText(["View 2"]);
    await page.locator("[data-zuno=toast]", { hasText: "Deleted the view “View 1”." }).getByRole("button", { name: "Undo" }).click();
    await openViews(page);
    await expect(menu.locator("[data-zuno-part=saved-views] [data-zuno-part=view]")).toHaveText(["View 2", "View 1"]);
  });

  test("applying Recently added sets Added descending, its columns and no labels; Undo restores all of it", async ({ page, fake, product }) => {
    await libraryOf(page, 40);
    await startWith(page, fake, settingsWith({}));
    await openTracks(page, tracksUrl(product, { labels: [3], q: "Track" }));
    await expect(headerTexts(page)).resolves.toEqual(["#", "Title", "Artist", "Album", "Liked", "Duration"]);
    const menu = await openViews(page);
    await menu.getByRole("button", { name: "Recently added" }).click();
    await expect(menu).toHaveCount(0);

    await expect(page.locator(`${screenToolbar} [data-zuno-part=sort]`)).toHaveText("Sorted by added · descending");
    await expect.poll(() => headerTexts(page)).toEqual(["#", "Title", "Artist", "Album", "Added", "Liked", "Duration"]);
    await expect(page.locator(filterBox)).toHaveValue("");
    expect(searchOf(page)).toEqual({});
    await expect.poll(async () => (await pageFilters(fake)).at(-1)).toMatchObject({ sort: "added", dir: "desc", filter: { labelIds: [], text: null } });
    expect((await layoutWrites(fake)).map((layout) => layout.tableColumns)).toEqual([expect.objectContaining({ tracks: ["artist", "album", "added", "duration"] })]);

    await page.locator("[data-zuno=toast]", { hasText: "View applied." }).getByRole("button", { name: "Undo" }).click();
    await expect(page.locator(`${screenToolbar} [data-zuno-part=sort]`)).toHaveText("Sorted by artist · ascending");
    await expect.poll(() => headerTexts(page)).toEqual(["#", "Title", "Artist", "Album", "Liked", "Duration"]);
    await expect(page.locator(filterBox)).toHaveValue("Track");
    expect(searchOf(page)).toEqual({ labels: [3], q: "Track" });
    expect((await layoutWrites(fake)).at(-1)?.tableColumns).toEqual(expect.objectContaining({ tracks: null }));
  });
});

test.describe("the column chooser", () => {
  test.use({ seed: false });

  test("rows in their order; after a move focus stays on the moved column's button, or goes to its checkbox at the end", async ({ page, fake, product }) => {
    await libraryOf(page, 40);
    await startWith(page, fake, settingsWith({ layout: { tableColumns: { tracks: ["year", "artist", "duration", "album"], search: null } } }));
    await openTracks(page, tracksUrl(product));
    await page.locator(`${screenToolbar} [data-zuno-part=columns-button]`).click();
    const menu = page.getByRole("dialog", { name: "Choose columns" });
    await expect(menu.locator("li label")).toHaveText(["Year", "Artist", "Album", "Genre", "Added", "Duration"]);
    await expect(menu.getByRole("button", { name: "Move Year up" })).toBeDisabled();
    await expect(menu.getByRole("button", { name: "Move Genre down" })).toBeDisabled();
    await expect(menu.getByRole("button", { name: /Move Duration/ })).toHaveCount(0);

    await menu.getByRole("button", { name: "Move Year down" }).click();
    await expect(menu.getByRole("button", { name: "Move Year down" })).toBeFocused();
    await expect(menu.getByRole("status")).toHaveText("Year moved to position 2 of 3");
    await expect.poll(async () => (await layoutWrites(fake)).map((layout) => (layout.tableColumns as { tracks: unknown }).tracks)).toEqual([["artist", "year", "album", "duration"]]);

    await menu.getByRole("button", { name: "Move Year down" }).click();
    await expect(menu.getByRole("checkbox", { name: "Year" })).toBeFocused();
    await expect(menu.getByRole("status")).toHaveText("Year moved to position 3 of 3");
    await expect.poll(() => headerTexts(page)).toEqual(["#", "Title", "Artist", "Album", "Year", "Liked", "Duration"]);

    await menu.getByRole("button", { name: "Reset columns" }).click();
    await expect.poll(async () => (await layoutWrites(fake)).at(-1)?.tableColumns).toEqual({ tracks: null, search: null });
    await expect(menu.getByRole("button", { name: "Reset columns" })).toBeDisabled();
  });
});
