// The Folders screen on the product page against the fake core, over a generated tree: the
// library folder "/music" with a folder of 60,000 songs below it (two discs of 30,000), a folder
// of 250 subfolders, a folder of three songs and two songs of its own, and an offline root. The
// tree's keys, "Show more", a level that fails and comes back, the offline badge, the three play
// actions and their windows of ids, Show in the file manager, and the pane's empty states.
import type { Page } from "@playwright/test";

import { expect, test, type FakeCoreControl } from "../fixtures";
import { catalogueScene } from "./scene";
import type { FakeCore } from "../../fake-core/fake-core";

const screen = "[data-zuno=folders]";
const tree = `${screen} [data-zuno=folder-tree]`;
const pane = `${screen} [data-zuno=folder-pane]`;
const node = (key: string) => `${tree} [data-zuno=folder-tree-item][data-key="${key}"]`;

const sub = (n: number) => `Sub ${String(n).padStart(3, "0")}`;

/** Sets the generated tree on the fake core before the page's first request. */
async function folderScene(page: Page) {
  await catalogueScene(page, { tracks: 10 });
  await page.addInitScript(() => {
    const state = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state;
    const name = (n: number) => `Sub ${String(n).padStart(3, "0")}`;
    const many = Array.from({ length: 250 }, (_, i) => ({ name: name(i + 1), trackCount: 4, hasChildren: false }));
    const level = (folders: { name: string; trackCount: number; hasChildren: boolean }[], directTracks: number) => ({ folders, directTracks, truncated: false });
    state.folderTree.levels = {
      "1:": level(
        [
          { name: "Big Box", trackCount: 60_000, hasChildren: true },
          { name: "Many", trackCount: 1000, hasChildren: true },
          { name: "Small", trackCount: 3, hasChildren: false },
        ],
        2,
      ),
      "1:Big Box": level(
        [
          { name: "Disc 1", trackCount: 30_000, hasChildren: false },
          { name: "Disc 2", trackCount: 30_000, hasChildren: false },
        ],
        0,
      ),
      "1:Big Box/Disc 1": level([], 30_000),
      "1:Big Box/Disc 2": level([], 30_000),
      "1:Many": level(many, 0),
      "1:Small": level([], 3),
      ...Object.fromEntries(many.map((folder) => [`1:Many/${folder.name}`, level([], 4)])),
    };
    const root = state.libraryFolders.roots[0]!;
    state.libraryFolders.roots = [
      { ...root, trackCount: 61_005 },
      { ...root, id: 2, path: "/mnt/usb/Old", status: "offline", trackCount: 5 },
    ];
  });
}

async function openFolders(page: Page, product: string, search = "?root=1") {
  await folderScene(page);
  await page.goto(`${product}/folders${search}`);
  await page.locator(tree).waitFor({ timeout: 15_000 });
}

const search = (page: Page) => Object.fromEntries(new URL(page.url()).searchParams);
const focusedKey = (page: Page) => page.evaluate(() => document.activeElement?.getAttribute("data-key") ?? document.activeElement?.textContent ?? null);

test.describe("the folder tree", () => {
  test("keys: ArrowRight opens, then enters; ArrowLeft goes up; End reaches the last node; Enter selects as a new entry", async ({ page, fake, product }) => {
    void fake;
    await openFolders(page, product);
    // The root is shown and open, and the one stop of the tree.
    await expect(page.locator(node("1:Big Box"))).toBeVisible();
    await expect(page.locator(`${tree} [tabindex="0"]`)).toHaveCount(1);
    await page.locator(node("1:")).focus();
    await page.keyboard.press("ArrowRight");
    await expect.poll(() => focusedKey(page)).toBe("1:Big Box");
    await page.keyboard.press("ArrowRight");
    await expect(page.locator(node("1:Big Box"))).toHaveAttribute("aria-expanded", "true");
    await expect.poll(() => focusedKey(page)).toBe("1:Big Box");
    // Into the first child once its level is drawn.
    await expect(page.locator(node("1:Big Box/Disc 1"))).toBeVisible();
    await page.keyboard.press("ArrowRight");
    await expect.poll(() => focusedKey(page)).toBe("1:Big Box/Disc 1");
    await expect(page.locator(node("1:Big Box/Disc 1"))).toHaveAttribute("aria-level", "3");
    await expect(page.locator(node("1:Big Box/Disc 1"))).toHaveCSS("padding-inline-start", "36px");
    await page.keyboard.press("ArrowLeft");
    await expect.poll(() => focusedKey(page)).toBe("1:Big Box");
    await page.keyboard.press("End");
    await expect.poll(() => focusedKey(page)).toBe("2:");
    await page.keyboard.press("ArrowUp");
    await expect.poll(() => focusedKey(page)).toBe("1:Small");

    const before = await page.evaluate(() => history.length);
    await page.keyboard.press("Enter");
    await expect.poll(() => search(page)).toEqual({ root: "1", path: "Small" });
    expect(await page.evaluate(() => history.length)).toBe(before + 1);
    // Focus stays on the node, now the tree's one stop.
    await expect.poll(() => focusedKey(page)).toBe("1:Small");
    await expect(page.locator(node("1:Small"))).toHaveAttribute("aria-selected", "true");
    await expect(page.locator(`${tree} [tabindex="0"]`)).toHaveAttribute("data-key", "1:Small");
    await expect(page.locator(`${pane} h2`)).toHaveText("Small");
    // The tree is one stop: the next is the pane's breadcrumb, then its actions.
    await page.keyboard.press("Tab");
    await expect(page.locator(`${pane} [data-zuno=folder-breadcrumb] button`)).toBeFocused();
    await page.keyboard.press("Tab");
    await expect(page.getByRole("button", { name: "Play everything in Small" })).toBeFocused();
  });

  test("the expander opens a node without selecting it or taking focus", async ({ page, fake, product }) => {
    void fake;
    await openFolders(page, product);
    await page.locator(node("1:Small")).focus();
    await page.locator(`${node("1:Big Box")} [data-zuno-part=expander]`).click();
    await expect(page.locator(node("1:Big Box/Disc 2"))).toBeVisible();
    await expect.poll(() => focusedKey(page)).toBe("1:Small");
    expect(search(page)).toEqual({ root: "1" });
  });

  test('250 subfolders list 200 and "Show 50 more folders"; a selected 240th is listed at once', async ({ page, fake, product }) => {
    void fake;
    await openFolders(page, product);
    await page.locator(`${node("1:Many")} [data-zuno-part=expander]`).click();
    const items = page.locator(`${tree} [data-zuno=folder-tree-item][aria-level="3"][data-key^="1:Many/"]`);
    await expect(items).toHaveCount(200);
    await expect(items.first()).toHaveAttribute("aria-setsize", "250");
    await page.getByRole("button", { name: "Show 50 more folders" }).click();
    await expect(items).toHaveCount(250);
    await expect(page.getByRole("button", { name: /^Show \d+ more/ })).toHaveCount(0);

    // From a fresh start, the address of the 240th opens the way to it and lists it.
    await page.goto(`${product}/folders?root=1&path=${encodeURIComponent(`Many/${sub(240)}`)}`);
    await expect(page.locator(node(`1:Many/${sub(240)}`))).toHaveAttribute("aria-selected", "true", { timeout: 15_000 });
    await expect(items).toHaveCount(240);
    await expect(page.getByRole("button", { name: "Show 10 more folders" })).toBeVisible();
    await expect(page.locator(node(`1:Many/${sub(240)}`))).toBeInViewport();
  });

  test('a level that fails shows "Couldn\'t load this folder." and "Try again" reads it; the offline root carries its badge', async ({ page, fake, product }) => {
    await fake.beforeLoad("reject", "folders_tree", { code: "DB_LIST_FOLDERS_FAILED", message: "database operation failed (DB_LIST_FOLDERS_FAILED)", severity: "warning" });
    await openFolders(page, product);
    const error = page.locator(`${tree} [data-zuno-part=error]`);
    await expect(error).toContainText("Couldn't load this folder.");
    await fake.restore("folders_tree");
    await error.getByRole("button", { name: "Try again" }).click();
    await expect(page.locator(node("1:Big Box"))).toBeVisible();
    await expect(error).toHaveCount(0);

    const offline = page.locator(node("2:"));
    await expect(offline.locator("[data-zuno-part=offline-badge]")).toHaveText("Offline");
    await expect(offline).toHaveAttribute("aria-label", "Old, offline, 5 songs");
    await expect(offline).toHaveAttribute("title", "/mnt/usb/Old");
  });
});

const idCalls = (fake: FakeCoreControl) => fake.argsOf("tracks_ids");

test.describe("playing a folder", () => {
  test("Play on 60,000 songs reads five windows of everything below, plays 50,000 and says so", async ({ page, fake, product }) => {
    await openFolders(page, product, `?root=1&path=${encodeURIComponent("Big Box")}`);
    await expect(page.locator(`${pane} [data-zuno-part=summary]`)).toHaveText(
      "60,000 songs · 2 folders · Play, Shuffle and Add to queue use only the first 50,000 songs.",
    );
    await fake.hold("tracks_ids");
    await page.getByRole("button", { name: "Play everything in Big Box" }).click();
    // All three wait while one runs.
    for (const name of ["Play everything in Big Box", "Shuffle everything in Big Box", "Add everything in Big Box to the queue"]) {
      await expect(page.getByRole("button", { name })).toBeDisabled();
    }
    await fake.release("tracks_ids");
    await expect.poll(async () => (await fake.argsOf("play_queue")).length).toBe(1);
    const windows = (await idCalls(fake)).map((call) => call.args as { offset: number; limit: number; filter: { rootId: number; folder: { relPath: string; recursive: boolean } } });
    expect(windows.map((w) => w.offset)).toEqual([0, 10_000, 20_000, 30_000, 40_000]);
    expect(windows.every((w) => w.limit === 10_000 && w.filter.rootId === 1 && w.filter.folder.relPath === "Big Box" && w.filter.folder.recursive)).toBe(true);
    const [played] = (await fake.argsOf("play_queue")) as { trackIds: number[]; startIndex: number; source: unknown }[];
    expect(played!.trackIds).toHaveLength(50_000);
    expect([played!.startIndex, played!.source]).toEqual([0, { kind: "tracks", id: null, label: "" }]);
    await expect(page.getByRole("button", { name: "Play everything in Big Box" })).toBeEnabled();
  });

  test("Add to queue adds at the end and toasts the count", async ({ page, fake, product }) => {
    await openFolders(page, product, "?root=1&path=Small");
    await page.getByRole("button", { name: "Add everything in Small to the queue" }).click();
    await expect(page.locator("[data-zuno=toast]")).toContainText("3 tracks added to the queue");
    const [queued] = (await fake.argsOf("add_to_queue")) as { trackIds: number[]; position: string; source: unknown }[];
    expect(queued).toEqual({ trackIds: [1, 2, 3], position: "end", source: { kind: "tracks", id: null, label: "" } });
  });

  test('a refused read of the ids shows "Couldn\'t play these tracks." and plays nothing', async ({ page, fake, product }) => {
    await openFolders(page, product, "?root=1&path=Small");
    await expect(page.locator(`${pane} [data-zuno=track-row]`).first()).toBeVisible();
    await fake.reject("tracks_ids", { code: "DB_QUERY_FAILED", message: "database operation failed (DB_QUERY_FAILED)", severity: "warning" });
    await page.getByRole("button", { name: "Shuffle everything in Small" }).click();
    await expect(page.locator("[data-zuno=toast]")).toContainText("Couldn't play these tracks.");
    expect(await fake.argsOf("play_queue")).toEqual([]);
  });
});

test.describe("the folder pane", () => {
  test("Show in the file manager sends the root and path; a refusal shows its text", async ({ page, fake, product }) => {
    await openFolders(page, product, "?root=1&path=Small");
    const reveal = page.getByRole("button", { name: "Show Small in the file manager" });
    await reveal.click();
    await expect.poll(() => fake.argsOf("folder_reveal")).toEqual([{ args: { rootId: 1, relPath: "Small" } }]);
    await expect(page.locator("[data-zuno=toast]")).toHaveCount(0);
    await fake.reject("folder_reveal", { code: "FOLDER_REVEAL_FAILED", message: "The folder lookup task failed", severity: "warning" });
    await reveal.click();
    await expect(page.locator("[data-zuno=toast]")).toContainText("Couldn't show this in the file manager.");
  });

  for (const [what, address, title] of [
    ["an offline root", "?root=2", "This folder is offline"],
    ["a folder of folders", `?root=1&path=${encodeURIComponent("Big Box")}`, "This folder only holds other folders"],
    ["a path that names no folder", "?root=1&path=Nowhere", "No songs here"],
  ] as const) {
    test(`${what} shows "${title}"`, async ({ page, fake, product }) => {
      void fake;
      await openFolders(page, product, address);
      await expect(page.locator(`${pane} [data-zuno=empty-state] [data-zuno-part=title]`)).toHaveText(title);
    });
  }

  test("a folder's own songs are its table; the breadcrumb goes up and moves focus to the heading", async ({ page, fake, product }) => {
    await openFolders(page, product, `?root=1&path=${encodeURIComponent(`Many/${sub(7)}`)}`);
    await expect(page.locator(`${pane} [data-zuno-part=songs-heading]`)).toHaveText("4 songs directly in this folder");
    await expect(page.locator(`${pane} [data-zuno=track-row]`)).toHaveCount(4);
    const own = (await idCalls(fake)).length;
    expect(own).toBe(0);
    const pages = (await fake.argsOf("tracks_page")).map((call) => (call.args as { filter: { folder: unknown } }).filter.folder);
    expect(pages).toContainEqual({ relPath: `Many/${sub(7)}`, recursive: false });

    const crumbs = page.locator(`${pane} [data-zuno=folder-breadcrumb]`);
    await expect(crumbs.locator("[aria-current=page]")).toHaveText(sub(7));
    await crumbs.getByRole("button", { name: "Many" }).click();
    await expect.poll(() => search(page)).toEqual({ root: "1", path: "Many" });
    await expect(page.locator(`${pane} h2`)).toBeFocused();
    await expect(page.locator(`${pane} [data-zuno-part=hint]`)).toHaveCount(0);
    await expect(page.locator(`${pane} [data-zuno-part=summary]`)).toHaveText("1,000 songs · 250 folders");
  });

  test("without an address the screen shows the last folder shown", async ({ page, fake, product }) => {
    void fake;
    await openFolders(page, product, "?root=1&path=Small");
    await expect(page.locator(`${pane} h2`)).toHaveText("Small");
    await page.locator('[data-zuno=sidebar] a[data-zuno-part=item][href$="/home"]').click();
    await page.locator("[data-zuno=home]").waitFor();
    await page.locator('[data-zuno=sidebar] a[data-zuno-part=item][href$="/folders"]').click();
    await expect(page.locator(`${pane} h2`)).toHaveText("Small");
    await expect(page.locator(node("1:Small"))).toHaveAttribute("aria-selected", "true");
  });
});
