// The sidebar's playlist tree on the product page over the fake core: drops by pointer and by
// keyboard and the move commands they send, the order's effect on edges and menus, tracks dropped
// on playlists, a refused move, the collapsed sidebar, and the context menu from the keyboard.
import type { Locator, Page } from "@playwright/test";

import { expect, settledBox, test, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith } from "../seeded-settings";
import { folderRow, playlistRow, playlistScene, sidebarPlaylists, type PlaylistScene } from "./playlist-scene";

const menu = (page: Page) => page.getByRole("menu", { name: "Playlist actions" });
const toasts = (page: Page) => page.locator("[data-zuno=toast]");

async function openShell(page: Page, product: string, scene: PlaylistScene, path = "/home") {
  await playlistScene(page, scene);
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.goto(`${product}${path}`);
  await expect(page.locator(`${sidebarPlaylists} [data-zuno-part=heading]`)).toBeVisible({ timeout: 15_000 });
}

async function boxOf(locator: Locator) {
  await expect(locator).toBeVisible();
  return (await locator.boundingBox())!;
}

/** Presses on `from`, lifts it past the kit's 6 px, and releases at `ratio` of `to`'s height. */
async function drag(page: Page, from: Locator, to: Locator, ratio: number) {
  const start = await boxOf(from);
  await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2);
  await page.mouse.down();
  await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2 + 10, { steps: 10 });
  await expect(page.locator("[data-zuno=drag-overlay]")).toBeVisible();
  const end = await boxOf(to);
  await page.mouse.move(end.x + end.width / 2, end.y + end.height * ratio, { steps: 12 });
  return async () => {
    await page.mouse.up();
    await expect(page.locator("[data-zuno=drag-overlay]")).toHaveCount(0);
  };
}

const argsOf = (fake: FakeCoreControl, command: string) => fake.argsOf(command);
const fivePlaylists: PlaylistScene = { playlists: ["One", "Two", "Three", "Four", "Five"].map((name) => ({ name, trackIds: [1] })) };

test.describe("moves by pointer", () => {
  test("a drop on the lower quarter of a playlist row sends playlist_move after it", async ({ page, fake, product }) => {
    await openShell(page, product, fivePlaylists);
    const drop = await drag(page, page.locator(playlistRow("Three")), page.locator(playlistRow("Four")), 0.9);
    await expect(page.locator(`${playlistRow("Four")} [data-zuno-part=drop-indicator]`)).toBeVisible();
    await drop();
    // The third of five after the fourth: index 3 among all siblings.
    await expect.poll(() => argsOf(fake, "playlist_move")).toEqual([{ id: 3, folderId: null, index: 3 }]);
    await expect(page.locator(`${sidebarPlaylists} [data-zuno=sidebar-playlist-entry] [data-zuno-part=name]`)).toHaveText(["One", "Two", "Four", "Three", "Five"]);
  });

  test("a folder dropped on the middle of a collapsed folder moves inside and expands it", async ({ page, fake, product }) => {
    await openShell(page, product, { folders: [{ name: "Outer", collapsed: true }, { name: "Other" }], playlists: [{ name: "Inside", folderId: 1 }] });
    await expect(page.locator(folderRow("Outer"))).toHaveAttribute("aria-expanded", "false");
    const drop = await drag(page, page.locator(folderRow("Other")), page.locator(folderRow("Outer")), 0.5);
    await expect(page.locator(folderRow("Outer"))).toHaveAttribute("data-over", "");
    await drop();
    await expect.poll(() => argsOf(fake, "playlist_folder_move")).toEqual([{ id: 2, parentId: 1, index: 1_000_000 }]);
    await expect.poll(() => argsOf(fake, "playlist_folder_set_collapsed")).toEqual([{ id: 1, collapsed: false }]);
    await expect(page.locator(folderRow("Outer"))).toHaveAttribute("aria-expanded", "true");
    await expect(page.locator(folderRow("Other"))).toHaveCSS("padding-left", "12px");
  });

  test("a refused move shows the error and the tree as stored", async ({ page, fake, product }) => {
    // A > B > C is three deep; D holds E, so D cannot go into C.
    await openShell(page, product, { folders: [{ name: "A" }, { name: "B", parentId: 1 }, { name: "C", parentId: 2 }, { name: "D" }, { name: "E", parentId: 4 }] });
    const drop = await drag(page, page.locator(folderRow("D")), page.locator(folderRow("C")), 0.5);
    await drop();
    await expect(toasts(page).filter({ hasText: "Folders can be nested three levels deep at most." })).toHaveCount(1);
    expect(await argsOf(fake, "playlist_folder_move")).toEqual([{ id: 4, parentId: 3, index: 1_000_000 }]);
    await expect(page.locator(`${sidebarPlaylists} [data-zuno=sidebar-folder-entry] [data-zuno-part=name]`)).toHaveText(["A", "B", "C", "D", "E"]);
    await expect(page.locator(folderRow("D"))).toHaveCSS("padding-left", "4px");
    expect(await argsOf(fake, "playlist_folder_set_collapsed")).toEqual([]);
  });
});

test.describe("after the tree answers anew", () => {
  test("a second drop counts in the order the first move stored", async ({ page, fake, product }) => {
    await openShell(page, product, fivePlaylists);
    const names = page.locator(`${sidebarPlaylists} [data-zuno=sidebar-playlist-entry] [data-zuno-part=name]`);
    const first = await drag(page, page.locator(playlistRow("Three")), page.locator(playlistRow("Four")), 0.9);
    await first();
    await expect(names).toHaveText(["One", "Two", "Four", "Three", "Five"]);
    const second = await drag(page, page.locator(playlistRow("One")), page.locator(playlistRow("Three")), 0.9);
    await expect(page.locator(`${playlistRow("Three")} [data-zuno-part=drop-indicator]`)).toBeVisible();
    await second();
    // One (index 0) after Three (index 3 now): 3, once One's own place is left out.
    await expect.poll(() => argsOf(fake, "playlist_move")).toEqual([
      { id: 3, folderId: null, index: 3 },
      { id: 1, folderId: null, index: 3 },
    ]);
    await expect(names).toHaveText(["Two", "Four", "Three", "One", "Five"]);
  });

  test("a folder toggled from the keyboard keeps the focus, and its rows come back in order", async ({ page, fake, product }) => {
    await openShell(page, product, { folders: [{ name: "Box" }, { name: "Inner", parentId: 1 }], playlists: [{ name: "A", folderId: 1 }, { name: "B", folderId: 2 }, { name: "C" }] });
    const names = page.locator(`${sidebarPlaylists} [data-zuno-part=name]`);
    await expect(names).toHaveText(["Box", "Inner", "B", "A", "C"]);
    const box = page.locator(folderRow("Box"));
    await box.focus();
    await page.keyboard.press("Enter");
    await expect(box).toHaveAttribute("aria-expanded", "false");
    await expect(names).toHaveText(["Box", "C"]);
    await expect(box).toBeFocused();
    await page.keyboard.press("Enter");
    await expect(names).toHaveText(["Box", "Inner", "B", "A", "C"]);
    await expect(box).toBeFocused();
    await expect.poll(() => argsOf(fake, "playlist_folder_set_collapsed")).toEqual([
      { id: 1, collapsed: true },
      { id: 1, collapsed: false },
    ]);
    // The rows stand in document order: Tab goes on to the folder inside.
    await page.keyboard.press("Tab");
    await expect(page.locator(folderRow("Inner"))).toBeFocused();
  });

  test("a folder clicked open shows its rows before the click returns; a refused write puts the stored state back", async ({ page, fake, product }) => {
    await openShell(page, product, { folders: [{ name: "Box", collapsed: true }], playlists: [{ name: "A", folderId: 1 }, { name: "C" }] });
    const names = page.locator(`${sidebarPlaylists} [data-zuno-part=name]`);
    await expect(names).toHaveText(["Box", "C"]);
    const clicked = () =>
      page.evaluate((selector) => {
        (document.querySelector(selector) as HTMLElement).click();
        const row = document.querySelector(selector)!;
        const section = row.closest("[data-zuno=sidebar-playlists]")!;
        return { expanded: row.getAttribute("aria-expanded"), names: [...section.querySelectorAll("[data-zuno-part=name]")].map((name) => name.textContent) };
      }, "[data-zuno=sidebar-folder-entry][data-folder-id='1']");
    expect(await clicked()).toEqual({ expanded: "true", names: ["Box", "A", "C"] });
    await expect.poll(() => argsOf(fake, "playlist_folder_set_collapsed")).toEqual([{ id: 1, collapsed: false }]);

    await fake.reject("playlist_folder_set_collapsed", { code: "DB_WRITE_FAILED", message: "locked", severity: "high" });
    expect(await clicked()).toEqual({ expanded: "false", names: ["Box", "C"] });
    // The stored state (open) comes back with the refetch the failure asks for, and the failure is shown.
    await expect(page.locator(folderRow("Box"))).toHaveAttribute("aria-expanded", "true");
    await expect(toasts(page)).toHaveCount(1);
    await expect(names).toHaveText(["Box", "A", "C"]);
  });
});

test.describe("sorted by name", () => {
  test.use({ seed: false });

  test("a folder row takes folders only into, and no row offers Move up or Move down", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({ layout: { playlistSort: "name" } }));
    await openShell(page, product, { folders: [{ name: "Alpha" }, { name: "Beta" }], playlists: [{ name: "Mix" }, { name: "Zed" }] });
    const drop = await drag(page, page.locator(folderRow("Beta")), page.locator(folderRow("Alpha")), 0.1);
    await expect(page.locator(folderRow("Alpha"))).toHaveAttribute("data-over", "");
    await expect(page.locator(`${sidebarPlaylists} [data-zuno-part=drop-indicator]`)).toHaveCount(0);
    await drop();
    await expect.poll(() => argsOf(fake, "playlist_folder_move")).toEqual([{ id: 2, parentId: 1, index: 1_000_000 }]);

    for (const row of [folderRow("Alpha"), playlistRow("Mix")]) {
      await page.locator(row).click({ button: "right" });
      await expect(menu(page)).toBeVisible();
      await expect(menu(page).getByRole("menuitem", { name: /Move (up|down)/ })).toHaveCount(0);
      await page.keyboard.press("Escape");
      await expect(menu(page)).toHaveCount(0);
    }
  });
});

test("tracks dropped on a smart playlist do nothing; on a manual one they run the duplicate check", async ({ page, fake, product }) => {
  await openShell(page, product, { tracks: 10, playlists: [{ name: "Rules", smart: true }, { name: "Mine", trackIds: [] }] }, "/tracks");
  const track = page.locator('[data-zuno="track-row"][data-index="0"]');
  await track.click();
  const onSmart = await drag(page, track.locator('[role="gridcell"]').nth(1), page.locator(playlistRow("Rules")), 0.5);
  await expect(page.locator(playlistRow("Rules"))).not.toHaveAttribute("data-over", "");
  await onSmart();
  const onManual = await drag(page, track.locator('[role="gridcell"]').nth(1), page.locator(playlistRow("Mine")), 0.5);
  await expect(page.locator(playlistRow("Mine"))).toHaveAttribute("data-over", "");
  await onManual();
  await expect.poll(async () => (await argsOf(fake, "playlist_add_tracks")).length).toBe(1);
  const [existing] = await argsOf(fake, "playlist_existing");
  expect(existing).toMatchObject({ id: 2 });
  expect(await argsOf(fake, "playlist_add_tracks")).toEqual([{ id: 2, trackIds: (existing as { trackIds: number[] }).trackIds, at: null, onDuplicate: "add" }]);
  expect((await argsOf(fake, "playlist_existing")).map((args) => (args as { id: number }).id)).toEqual([2]);
});

test("without folders a playlist's menu offers no Move to; with one it does", async ({ page, fake, product }) => {
  void fake;
  await openShell(page, product, { playlists: [{ name: "Mix" }] });
  await page.locator(playlistRow("Mix")).click({ button: "right" });
  await expect(menu(page).getByRole("menuitem")).toHaveText(["Play", "Pin to top", "Rename", "Duplicate", "Export as M3U8 (full paths)…", "Export as M3U8 (relative paths)…", "Move up", "Move down", "Delete"]);
  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "Playlist options" }).click();
  await page.getByRole("menuitem", { name: "New folder" }).click();
  await page.getByRole("dialog", { name: "New folder" }).getByRole("button", { name: "Create" }).click();
  await expect(page.locator(folderRow("New folder"))).toBeVisible();
  await page.locator(playlistRow("Mix")).click({ button: "right" });
  await expect(menu(page).getByRole("menuitem", { name: "Move to…" })).toBeVisible();
});

test("the collapsed sidebar shows one cover per playlist with its tooltip, and no folders", async ({ page, fake, product }) => {
  void fake;
  await openShell(page, product, { folders: [{ name: "Box" }], playlists: [{ name: "Pinned", pinned: true, folderId: 1 }, { name: "Mix", trackIds: [1, 2], folderId: 1 }, { name: "Top" }] });
  await page.getByRole("button", { name: "Collapse the sidebar" }).click();
  await expect(page.locator(`${sidebarPlaylists}[data-collapsed=true]`)).toBeVisible();
  await expect(page.locator("[data-zuno=sidebar-folder-entry]")).toHaveCount(0);
  const rows = page.locator(`${sidebarPlaylists} [data-zuno=sidebar-playlist-entry]`);
  await expect(rows).toHaveCount(3);
  await expect(rows.nth(1)).toHaveAccessibleName("Mix, 2 tracks");
  await rows.nth(1).hover();
  await expect(page.getByRole("tooltip")).toHaveText("Mix · 2 tracks");
});

test.describe("from the keyboard", () => {
  test("Shift+F10 on a focused row opens the menu at the row; Escape gives the focus back", async ({ page, fake, product }) => {
  void fake;
    await openShell(page, product, fivePlaylists);
    // Tall enough for the whole menu below the row, with its export items.
    await page.setViewportSize({ width: 1400, height: 1300 });
    const row = page.locator(playlistRow("Two"));
    await row.focus();
    await page.keyboard.press("Shift+F10");
    await expect(menu(page)).toBeVisible();
    const rowBox = await boxOf(row);
    // The menu pops in scaled down: its place is read once the animation has run.
    const menuBox = await settledBox(menu(page));
    expect(Math.abs(menuBox.x - (rowBox.x + 16))).toBeLessThan(2);
    expect(Math.abs(menuBox.y - (rowBox.y + rowBox.height))).toBeLessThan(8);
    await page.keyboard.press("Escape");
    await expect(menu(page)).toHaveCount(0);
    await expect(row).toBeFocused();
  });

  test("Alt+Enter lifts a playlist, Down reaches the next row, Enter drops it after that row", async ({ page, fake, product }) => {
    await openShell(page, product, fivePlaylists);
    await page.locator(playlistRow("One")).focus();
    await page.keyboard.press("Alt+Enter");
    await expect(page.locator("[data-zuno=drag-overlay]")).toBeVisible();
    const spoken = page.locator('[id^="DndLiveRegion"]');
    await expect(spoken).toContainText("Picked up One.");
    // The drag kit starts listening for keys in a task it queues at the lift, and the browser may
    // run a key press before that task: one task queued now runs after it.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
    // The layer steps from the chip's centre, which stands in the top half of the lifted row: the
    // first Down reaches the lifted row's own centre, the second the next row.
    await page.keyboard.press("ArrowDown");
    await expect(spoken).toHaveText("One is over One.");
    await page.keyboard.press("ArrowDown");
    await expect(spoken).toHaveText("One is over Two.");
    await expect(page.locator(`${playlistRow("Two")} [data-zuno-part=drop-indicator]`)).toBeVisible();
    await page.keyboard.press("Enter");
    await expect.poll(() => argsOf(fake, "playlist_move")).toEqual([{ id: 1, folderId: null, index: 1 }]);
    await expect(page.locator(`${sidebarPlaylists} [data-zuno=sidebar-playlist-entry] [data-zuno-part=name]`)).toHaveText(["Two", "One", "Three", "Four", "Five"]);
  });
});

test.describe("the list's module", () => {
  test.use({ seed: false });

  for (const collapsed of [false, true]) {
    test(`held while the playlists come, ${collapsed ? "the collapsed sidebar draws no covers" : "the section shows its loading lines"}, then the rows once it comes`, async ({ page, fake, product }) => {
      let release = () => {};
      const held = new Promise<void>((resolve) => (release = resolve));
      await page.route(/\/assets\/sidebar-playlist-parts-[^/]*\.js$/, async (route) => {
        await held;
        await route.continue();
      });
      await startWith(page, fake, settingsWith({ layout: { sidebarCollapsed: collapsed } }));
      await playlistScene(page, { playlists: [{ name: "Mix" }, { name: "Top" }] });
      await page.goto(`${product}/home`);
      const section = page.locator(`${sidebarPlaylists}[data-collapsed=${collapsed}]`);
      await expect(section).toBeVisible({ timeout: 15_000 });
      await expect.poll(async () => (await fake.calls()).some((call) => call.command === "playlist_list")).toBe(true);
      if (!collapsed) await expect(section.locator("[data-zuno-part=loading]")).toBeVisible();
      await expect(section.locator("[data-zuno=sidebar-playlist-entry]")).toHaveCount(0);
      release();
      await expect(section.locator("[data-zuno=sidebar-playlist-entry]")).toHaveCount(2);
      await expect(section.locator("[data-zuno-part=loading]")).toHaveCount(0);
      if (!collapsed) await expect(section.locator("[data-zuno=sidebar-playlist-entry] [data-zuno-part=name]")).toHaveText(["Mix", "Top"]);
    });
  }
});

test("a row's menu asked for before its module has come opens once it comes, and Escape gives the focus back", async ({ page, fake, product }) => {
  void fake;
  let release = () => {};
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route(/\/assets\/sidebar-playlist-menu-[^/]*\.js$/, async (route) => {
    await held;
    await route.continue();
  });
  await openShell(page, product, { playlists: [{ name: "Mix" }] });
  const row = page.locator(playlistRow("Mix"));
  await row.focus();
  await page.keyboard.press("Shift+F10");
  await expect(menu(page)).toHaveCount(0);
  release();
  await expect(menu(page).getByRole("menuitem")).toHaveText(["Play", "Pin to top", "Rename", "Duplicate", "Export as M3U8 (full paths)…", "Export as M3U8 (relative paths)…", "Move up", "Move down", "Delete"]);
  // The menu takes the focus once it is drawn; on a busy machine that can come a moment after
  // its items show, and an Escape before it would go to the row.
  await expect.poll(() => page.evaluate(() => document.activeElement?.closest("[role=menu]") !== null)).toBe(true);
  await page.keyboard.press("Escape");
  await expect(menu(page)).toHaveCount(0);
  await expect(row).toBeFocused();
});
