// A playlist's page on the product page over the fake core: the sorted view and a drop that may
// not reorder it, a smart playlist's rows as drag sources only, removing with undo, the header's
// playing actions, duplicating and deleting, an unknown id, the menu from the keyboard, and the
// description typed fast on a slow page, a smart playlist's rules opened in the editor and refreshed,
// a row moved by a keyboard drag, and rows whose page loads, drawn in elements that showed other
// items.
import type { Locator, Page } from "@playwright/test";

import { expect, test, typeFastOnSlowCpu } from "../fixtures";
import { playlistRow, playlistScene, type PlaylistScene } from "./playlist-scene";

const table = (page: Page) => page.locator("[data-zuno=playlist-items]");
const row = (page: Page, index: number) => page.locator(`[data-zuno=playlist-item-row][data-index="${index}"]`);
const toasts = (page: Page) => page.locator("[data-zuno=toast]");
const ids = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

async function open(page: Page, product: string, scene: PlaylistScene, path = "/playlists/1") {
  await playlistScene(page, scene);
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.goto(`${product}${path}`);
  await expect(page.locator("[data-zuno=playlist-detail]")).toBeVisible({ timeout: 15_000 });
}

/** The fake core's stored order of playlist `id`, as track ids. */
const storedOrder = (page: Page, id: number) =>
  page.evaluate(
    (wanted) =>
      (window as unknown as { __ZUNO_FAKE__: { core: { state: { playlists: { list: { id: number; items: { trackId: number }[] }[] } } } } }).__ZUNO_FAKE__.core.state.playlists.list
        .find((playlist) => playlist.id === wanted)!
        .items.map((item) => item.trackId),
    id,
  );

async function boxOf(locator: Locator) {
  await expect(locator).toBeVisible();
  // A menu pops in scaled from its middle: its box is its place only once that has run.
  await locator.evaluate((element) => Promise.all(element.getAnimations().map((animation) => animation.finished.catch(() => undefined))));
  return (await locator.boundingBox())!;
}

/** Presses on `from`, lifts it past the kit's 6 px and moves over the middle of `to`; the returned step drops. */
async function drag(page: Page, from: Locator, to: Locator) {
  const start = await boxOf(from);
  await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2);
  await page.mouse.down();
  await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2 + 10, { steps: 10 });
  await expect(page.locator("[data-zuno=drag-overlay]")).toBeVisible();
  const end = await boxOf(to);
  await page.mouse.move(end.x + end.width / 2, end.y + end.height / 2, { steps: 12 });
  return async () => {
    await page.mouse.up();
    await expect(page.locator("[data-zuno=drag-overlay]")).toHaveCount(0);
  };
}

const mix: PlaylistScene = { playlists: [{ name: "Mix", trackIds: ids(1, 10) }] };

test("a sorted view shows its note, and a drop from the same playlist only says reordering is off", async ({ page, fake, product }) => {
  await open(page, product, mix, "/playlists/1?sort=title&dir=asc");
  await expect(page.locator("[data-zuno-part=sort-note]")).toContainText("This is only a view");
  await expect(table(page)).not.toHaveAttribute("data-reorderable");
  const drop = await drag(page, row(page, 0), row(page, 3));
  await drop();
  await expect(toasts(page).filter({ hasText: "Reordering is off while the view is sorted." })).toHaveCount(1);
  expect(await fake.argsOf("playlist_move_items")).toEqual([]);
  expect(await fake.argsOf("playlist_add_tracks")).toEqual([]);
  // The note's link goes back to the stored order.
  await page.getByRole("link", { name: "Back to playlist order" }).click();
  await expect(page).toHaveURL(/sort=custom/);
  await expect(table(page)).toHaveAttribute("data-reorderable", "true");
});

test("a smart playlist's rows drag onto a sidebar playlist, but nothing drops on them", async ({ page, fake, product }) => {
  await open(page, product, { playlists: [{ name: "Rules", smart: true, trackIds: [4, 5, 6] }, { name: "Mine" }] });
  await expect(page.locator("[data-zuno-part=rules-summary]")).toContainText("Matches every track");
  const onOwnRow = await drag(page, row(page, 0), row(page, 2));
  await expect(row(page, 2)).not.toHaveAttribute("data-drop-over");
  await onOwnRow();
  const onSidebar = await drag(page, row(page, 1), page.locator(playlistRow("Mine")));
  // Released only once the sidebar row is the drag's target: a loaded page may take its time.
  await expect(page.locator(playlistRow("Mine"))).toHaveAttribute("data-over", "");
  await onSidebar();
  await expect.poll(() => fake.argsOf("playlist_add_tracks")).toEqual([{ id: 2, trackIds: [5], at: null, onDuplicate: "add" }]);
  expect(await fake.argsOf("playlist_move_items")).toEqual([]);
  await expect(page.locator("[data-zuno-part=drop-end]")).toHaveCount(0);
});

test("three removed rows come back at their places with Undo", async ({ page, fake, product }) => {
  await open(page, product, mix);
  await row(page, 1).click();
  await row(page, 2).click({ modifiers: ["Control"] });
  await row(page, 8).click({ modifiers: ["Control"] });
  await expect(table(page)).toBeFocused();
  await page.keyboard.press("Delete");
  const toast = toasts(page).filter({ hasText: "Removed 3 tracks from the playlist" });
  await expect(toast).toHaveCount(1);
  await expect.poll(() => storedOrder(page, 1)).toEqual([1, 4, 5, 6, 7, 8, 10]);
  await expect(table(page)).toBeFocused();
  await toast.getByRole("button", { name: "Undo" }).click();
  await expect.poll(() => storedOrder(page, 1)).toEqual(ids(1, 10));
  expect((await fake.argsOf("playlist_add_tracks")).map((args) => [args.trackIds, args.at])).toEqual([
    [[2, 3], 1],
    [[9], 8],
  ]);
  await expect(row(page, 8)).toHaveAttribute("aria-label", /^09\. /);
});

test("Shuffle plays every id once, and Add to queue says how many went to the end", async ({ page, fake, product }) => {
  await open(page, product, mix);
  await page.getByRole("button", { name: "Shuffle" }).click();
  await expect.poll(async () => (await fake.argsOf("play_queue")).length).toBe(1);
  const [played] = await fake.argsOf("play_queue");
  expect([...(played!.trackIds as number[])].sort((a, b) => a - b)).toEqual(ids(1, 10));
  expect(played!.startIndex).toBe(0);
  expect(played!.source).toEqual({ kind: "playlist", id: 1, label: "Mix" });
  await page.getByRole("button", { name: "Add to queue" }).click();
  await expect(toasts(page).filter({ hasText: "Added 10 tracks to the queue" })).toHaveCount(1);
  expect((await fake.argsOf("add_to_queue"))[0]).toMatchObject({ trackIds: ids(1, 10), position: "end" });
});

async function moreAction(page: Page, name: string) {
  await page.getByRole("button", { name: "More actions" }).click();
  await page.getByRole("menu", { name: "More actions" }).getByRole("menuitem", { name }).click();
}

test("Duplicate opens the copy; Delete goes to the playlists with focus on their heading", async ({ page, fake, product }) => {
  void fake;
  await open(page, product, mix);
  await moreAction(page, "Duplicate…");
  const dialog = page.getByRole("dialog");
  await expect(dialog.getByRole("textbox", { name: "Name" })).toHaveValue("Mix (copy)");
  await dialog.getByRole("button", { name: "Save" }).click();
  await expect(page).toHaveURL(/\/playlists\/2\?/);
  await expect(page.getByRole("heading", { level: 1, name: "Mix (copy)" })).toBeVisible();
  await moreAction(page, "Delete");
  await expect(page).toHaveURL(/\/playlists$/);
  await expect(page.locator("[data-zuno=playlists] h1")).toBeFocused();
});

test("an unknown id says the playlist doesn't exist", async ({ page, fake, product }) => {
  void fake;
  await open(page, product, mix, "/playlists/999");
  await expect(page.getByText("This playlist doesn't exist")).toBeVisible();
  await expect(page.getByRole("link", { name: "All playlists" })).toBeVisible();
});

test("Alt+Enter lifts the active row, Down steps over the rows below it, and Enter drops it there", async ({ page, fake, product }) => {
  await open(page, product, mix);
  await row(page, 1).click();
  await page.keyboard.press("Alt+Enter");
  await expect(page.locator("[data-zuno=drag-overlay]")).toBeVisible();
  // The kit listens for arrows from a task after the lift; a person's first arrow comes later.
  await page.waitForTimeout(100);
  const spoken = page.locator("[id^=DndLiveRegion]");
  for (const title of ["Track 2", "Track 3", "Track 4"]) {
    await page.keyboard.press("ArrowDown");
    await expect(spoken).toContainText(`before ${title}`);
  }
  await page.keyboard.press("Enter");
  await expect.poll(() => fake.argsOf("playlist_move_items")).toEqual([{ id: 1, itemIds: [2], toIndex: 2 }]);
});

test("Shift+F10 opens the menu at the active row, and at the list's top when that row is scrolled away", async ({ page, fake, product }) => {
  void fake;
  await open(page, product, { tracks: 200, playlists: [{ name: "Long", trackIds: ids(1, 200) }] });
  await row(page, 2).click();
  await page.keyboard.press("Shift+F10");
  const menu = page.getByRole("menu", { name: "Playlist track actions" });
  await expect(menu).toBeVisible();
  const rowBox = await boxOf(row(page, 2));
  const atRow = await boxOf(menu);
  expect(Math.abs(atRow.x - (rowBox.x + 16))).toBeLessThanOrEqual(6);
  expect(Math.abs(atRow.y - (rowBox.y + rowBox.height))).toBeLessThanOrEqual(8);
  await page.keyboard.press("Escape");
  await expect(menu).toHaveCount(0);
  await expect(table(page)).toBeFocused();
  await table(page).evaluate((element) => element.scrollTo({ top: element.scrollHeight }));
  await expect(row(page, 2)).toHaveCount(0);
  await page.keyboard.press("Shift+F10");
  await expect(menu).toBeVisible();
  const tableBox = await boxOf(table(page));
  const atTop = await boxOf(menu);
  expect(Math.abs(atTop.y - (tableBox.y + 36))).toBeLessThanOrEqual(8);
  await expect(menu.getByRole("menuitem", { name: "Remove from playlist" })).toBeEnabled();
});

async function slowDescriptions(page: Page) {
  await page.addInitScript(() => {
    const core = (window as unknown as { __ZUNO_FAKE__: { core: { slow(command: string, ms: number): void } } }).__ZUNO_FAKE__.core;
    core.slow("playlist_set_description", 2000);
  });
}

test('"Para correr à noite, sem pressa" typed fast on a slow page is saved whole', async ({ page, fake, product }) => {
  test.setTimeout(60_000);
  await slowDescriptions(page);
  await open(page, product, mix);
  await moreAction(page, "Edit description…");
  const field = page.getByRole("dialog", { name: "Description" }).getByRole("textbox", { name: "Description" });
  await field.focus();
  const unthrottle = await typeFastOnSlowCpu(page, field, "Para correr à noite, ");
  await fake.emit("collections:changed", { scope: "playlists" });
  await field.pressSequentially("sem pressa", { delay: 0 });
  await unthrottle();
  await expect(field).toHaveValue("Para correr à noite, sem pressa");
  await expect.poll(async () => (await fake.calls()).filter((call) => call.command === "playlist_list").length, { timeout: 15_000 }).toBeGreaterThan(1);
  await expect(field).toHaveValue("Para correr à noite, sem pressa");
  await page.getByRole("button", { name: "Save" }).click();
  await expect.poll(() => fake.argsOf("playlist_set_description"), { timeout: 15_000 }).toEqual([{ id: 1, description: "Para correr à noite, sem pressa" }]);
  await expect(page.locator("[data-zuno=playlist-detail] [data-zuno-part=description]")).toHaveText("Para correr à noite, sem pressa", { timeout: 15_000 });
});

test("a refused description is reported and the dialog keeps the text", async ({ page, fake, product }) => {
  await open(page, product, mix);
  await fake.reject("playlist_set_description", "locked");
  await moreAction(page, "Edit description…");
  const dialog = page.getByRole("dialog", { name: "Description" });
  await dialog.getByRole("textbox").fill("  Late night  ");
  await dialog.getByRole("button", { name: "Save" }).click();
  await expect(toasts(page).filter({ hasText: "Couldn't save the description." })).toHaveCount(1);
  await expect(dialog.getByRole("textbox")).toHaveValue("  Late night  ");
  expect(await fake.argsOf("playlist_set_description")).toEqual([{ id: 1, description: "Late night" }]);
});

test("a smart playlist's Edit rules… opens the editor on its stored rules, and Refresh from rules matches them again", async ({ page, fake, product }) => {
  const rules = { version: 1, match: "all" as const, rules: [{ type: "rule" as const, field: "title" as const, op: "contains" as const, value: "Track 1" }], sort: { by: "title" as const, dir: "asc" as const, limit: null, live: false } };
  await open(page, product, { playlists: [{ name: "Ones", smart: true, snapshot: true, rules, trackIds: [1] }] });
  await page.locator("[data-zuno=playlist-detail]").getByRole("button", { name: "Edit rules…" }).first().click();
  const editor = page.locator("[data-zuno=smart-playlist-editor]");
  await expect(editor).toBeVisible();
  await expect(editor.locator('input[aria-label="Rule 1: value"]')).toHaveValue("Track 1");
  expect(await fake.argsOf("playlist_smart_rules")).toEqual([{ id: 1 }]);
  await editor.getByRole("button", { name: "Cancel" }).click();
  await expect(editor).toHaveCount(0);

  await page.locator("[data-zuno=playlist-detail]").getByRole("button", { name: "More actions" }).click();
  await page.getByRole("menuitem", { name: "Refresh from rules" }).click();
  await expect(toasts(page).filter({ hasText: 'Refreshed "Ones"' })).toHaveCount(1);
  expect(await fake.argsOf("playlist_smart_refresh")).toEqual([{ id: 1 }]);
});

test("a row whose page loads shows only its number, nothing of the item its element showed before, and the page that comes draws each row's own item", async ({ page, fake, product }) => {
  await open(page, product, { tracks: 1_000, playlists: [{ name: "Long", trackIds: ids(1, 1_000) }] });
  await expect(row(page, 0)).toBeVisible();
  await fake.hold("playlist_items");
  // Every drawn row's element showed an item of page 0 before; pages 1 and 2 are held back.
  await table(page).evaluate((box) => (box.scrollTop = 390 * 52));
  const busy = table(page).locator('[role="row"][aria-busy="true"]');
  await expect(busy.first()).toBeAttached();
  await expect(table(page)).not.toHaveAttribute("data-scrolling");
  const standIns = await busy.all();
  expect(standIns.length).toBeGreaterThan(5);
  for (const standIn of standIns) {
    const index = Number(await standIn.getAttribute("data-index"));
    expect(index).toBeGreaterThanOrEqual(200);
    expect((await standIn.innerText()).trim()).toBe(String(index + 1));
    expect(await standIn.ariaSnapshot()).not.toMatch(/Track|Artist|Album|Like|Play|Remove/);
  }

  await fake.release("playlist_items");
  await expect(row(page, 390)).toBeVisible();
  await expect(busy).toHaveCount(0);
  const drawn = await table(page)
    .locator("[data-zuno=playlist-item-row]")
    .evaluateAll((rows) =>
      rows.map((element) => ({
        index: Number(element.getAttribute("data-index")),
        label: element.getAttribute("aria-label") ?? "",
        title: element.querySelector("[data-zuno-part=title]")?.textContent ?? "",
        play: element.querySelector("[data-zuno-part=play]")?.getAttribute("aria-label") ?? "",
        like: element.querySelector("[data-zuno=like-button]")?.getAttribute("aria-label") ?? "",
        remove: element.querySelector("[data-zuno-part=remove]")?.getAttribute("aria-label") ?? "",
      })),
    );
  expect(drawn.length).toBeGreaterThan(5);
  for (const shown of drawn) {
    const own = `Track ${shown.index + 1}`;
    expect(shown).toEqual({ index: shown.index, label: expect.stringContaining(`${shown.index + 1}. ${own},`), title: own, play: `Play ${own}`, like: expect.stringContaining(own), remove: expect.stringContaining(own) });
  }
});
