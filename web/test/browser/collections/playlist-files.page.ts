// Playlist files on the product page over the fake core: the import dialog from the sidebar and
// the Playlists screen (what it shows for a file, its rules for the name and Import, the one
// discard of every close, a dialog that cannot be closed while importing, a forgotten token, a
// cancelled file dialog, an unreadable file, the entries disabled while a file is opening) and
// the export items of the sidebar's playlist menu.
import type { Page } from "@playwright/test";

import { scriptedImport, type ScriptedImport } from "../../fake-core/playlists";
import { expect, test, typeFastOnSlowCpu, type FakeCoreControl } from "../fixtures";
import { playlistRow, playlistScene, sidebarPlaylists } from "./playlist-scene";

test.describe.configure({ timeout: 60_000 });

const shows = { timeout: 15_000 };
// The shown dialog: once opened it stays in the page, hidden, while closed.
const dialog = (page: Page) => page.locator("[data-zuno=playlist-import-dialog][aria-modal=true]");
const importButton = (page: Page) => dialog(page).getByRole("button", { name: "Import", exact: true });
const nameField = (page: Page) => dialog(page).getByRole("textbox", { name: "Playlist name" });
const toasts = (page: Page) => page.locator("[data-zuno=toast]");

const threeFound = scriptedImport(
  {
    suggestedName: "Road trip",
    byPath: 2,
    byTags: 1,
    unmatchedTotal: 2,
    unmatched: [
      { line: 4, text: "http://radio.example/live", reason: "unsupported" },
      { line: 9, text: "/old/music/<b>gone</b>.mp3", reason: "notInLibrary" },
    ],
    legacyEncoding: true,
  },
  [3, 1, 2],
);

async function openShell(page: Page, product: string, path = "/home") {
  await playlistScene(page, { playlists: [{ name: "Evening", trackIds: [1, 2] }] });
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.goto(`${product}${path}`);
  await expect(page.locator(`${sidebarPlaylists} [data-zuno-part=heading]`)).toBeVisible(shows);
}

/** "Import playlist file…" from the sidebar's options menu. */
async function importFromSidebar(page: Page) {
  await page.getByRole("button", { name: "Playlist options" }).click();
  await page.getByRole("menuitem", { name: "Import playlist file…" }).click();
}

async function openDialog(page: Page, fake: FakeCoreControl, file: ScriptedImport) {
  await fake.answerImportDialog(file);
  await importFromSidebar(page);
  await expect(dialog(page)).toBeVisible();
}

test("a file with found and missing entries: the summary, the breakdown, the rows as text, the note, and the import", async ({ page, fake, product }) => {
  await openShell(page, product);
  await openDialog(page, fake, threeFound);
  await expect(nameField(page)).toBeFocused();
  await expect(nameField(page)).toHaveValue("Road trip");
  expect(await nameField(page).evaluate((field: HTMLInputElement) => [field.selectionStart, field.selectionEnd])).toEqual([0, 9]);
  await expect(dialog(page).locator("[data-zuno-part=summary] > p").first()).toHaveText("3 of 5 entries were found in your library.");
  await expect(dialog(page).locator("[data-zuno-part=breakdown] li")).toHaveText(["Same file location2", "Same title, artist and length1"]);
  const rows = dialog(page).locator("[data-zuno-part=unmatched-item]");
  await expect(rows).toHaveText(["http://radio.example/liveWeb address or other computer · Line 4", "/old/music/<b>gone</b>.mp3Not in your library · Line 9"]);
  await expect(rows.nth(1).locator(".font-mono")).toHaveAttribute("title", "/old/music/<b>gone</b>.mp3");
  await expect(dialog(page).locator("[data-zuno-part=notes]")).toContainText("read as Windows-1252");
  // Tab: the name, the list, then Cancel and Import.
  await page.keyboard.press("Tab");
  await expect(dialog(page).getByRole("list", { name: "Entries not found" })).toBeFocused();
  await page.keyboard.press("Tab");
  await expect(dialog(page).getByRole("button", { name: "Cancel" })).toBeFocused();
  await page.keyboard.press("Tab");
  await expect(importButton(page)).toBeFocused();

  await nameField(page).fill("  Summer  ");
  await nameField(page).press("Enter");
  await expect(dialog(page)).toHaveCount(0);
  await expect.poll(() => fake.argsOf("playlist_import_confirm")).toEqual([{ token: 1, name: "Summer" }]);
  await expect(toasts(page)).toContainText(['Imported "Summer" with 3 tracks. 2 entries were not found.']);
  await expect(page.locator(playlistRow("Summer"))).toBeVisible();
  await expect.poll(() => fake.importDiscards()).toEqual([null]);
});

test("a file of web addresses only: nothing found, each row says why, and Import is disabled", async ({ page, fake, product }) => {
  await openShell(page, product);
  const unmatched = [1, 2, 3].map((line) => ({ line, text: `https://stream.example/${line}`, reason: "unsupported" as const }));
  await openDialog(page, fake, scriptedImport({ unmatchedTotal: 3, unmatched }));
  await expect(dialog(page).locator("[data-zuno-part=summary] > p").first()).toHaveText("0 of 3 entries were found in your library.");
  await expect(dialog(page).locator("[data-zuno-part=empty]")).toHaveText("None of the entries is in your library, so there is nothing to import.");
  await expect(dialog(page).locator("[data-zuno-part=breakdown]")).toHaveCount(0);
  await expect(dialog(page).locator("[data-zuno-part=unmatched-item]")).toHaveText(Array(3).fill(/Web address or other computer/));
  await expect(importButton(page)).toBeDisabled();
});

test("an emptied name asks for one and sends nothing", async ({ page, fake, product }) => {
  await openShell(page, product);
  await openDialog(page, fake, threeFound);
  await nameField(page).fill("   ");
  await importButton(page).click();
  await expect(dialog(page).getByRole("alert")).toHaveText("Enter a name.");
  await expect(nameField(page)).toHaveAttribute("aria-invalid", "true");
  expect(await fake.argsOf("playlist_import_confirm")).toEqual([]);
});

test("a token the core forgot closes the dialog with its text; an unreadable file shows its text", async ({ page, fake, product }) => {
  await openShell(page, product);
  await openDialog(page, fake, threeFound);
  await fake.reject("playlist_import_confirm", { code: "PLAYLIST_IMPORT_NOTHING_PENDING", message: "gone", severity: "warning" });
  await importButton(page).click();
  await expect(dialog(page)).toHaveCount(0);
  await expect(toasts(page)).toContainText(["No playlist file is waiting to be imported. Choose the file again."]);

  await fake.reject("playlist_import_open", { code: "PLAYLIST_FILE_INVALID", message: "not a playlist", severity: "warning" });
  await importFromSidebar(page);
  await expect(toasts(page).last()).toContainText("This file is not a playlist Zuno can read.");
  await expect(dialog(page)).toHaveCount(0);
});

test("another failure keeps the dialog open with the name typed", async ({ page, fake, product }) => {
  await openShell(page, product);
  await openDialog(page, fake, threeFound);
  await nameField(page).fill("Kept");
  await fake.reject("playlist_import_confirm", { code: "DB_PLAYLISTS_WRITE_FAILED", message: "locked", severity: "warning" });
  await importButton(page).click();
  await expect(toasts(page)).toHaveCount(1);
  await expect(dialog(page)).toBeVisible();
  await expect(nameField(page)).toHaveValue("Kept");
  expect(await fake.importDiscards()).toEqual([]);
});

test("each way of closing sends one discard with the shown token", async ({ page, fake, product }) => {
  await openShell(page, product);
  const closes: [string, (page: Page) => Promise<void>][] = [
    ["Cancel", (p) => dialog(p).getByRole("button", { name: "Cancel" }).click()],
    ["Escape", (p) => p.keyboard.press("Escape")],
    ["the close button", (p) => dialog(p).getByRole("button", { name: "Close" }).click()],
  ];
  for (const [index, [how, close]] of closes.entries()) {
    await openDialog(page, fake, threeFound);
    await close(page);
    await expect(dialog(page), how).toHaveCount(0);
    await expect.poll(() => fake.importDiscards(), { message: how }).toEqual(closes.slice(0, index + 1).map((_, at) => at + 1));
  }
  expect(await fake.argsOf("playlist_import_confirm")).toEqual([]);
  // The closed dialog the page keeps is hidden, and none of its controls is in the Tab order.
  const kept = page.locator("[data-zuno=playlist-import-dialog]");
  await expect(kept).toHaveAttribute("aria-hidden", "true");
  const reachable = await kept.evaluate((panel) =>
    [...panel.querySelectorAll<HTMLElement>("input, button, textarea, select, a[href], [tabindex]")].filter((each) => each.tabIndex >= 0).map((each) => `${each.tagName} ${each.getAttribute("data-zuno-part") ?? each.textContent ?? ""}`),
  );
  expect(reachable).toEqual([]);
});

test("while importing, Escape, an outside press and the close button do nothing", async ({ page, fake, product }) => {
  await openShell(page, product);
  await openDialog(page, fake, threeFound);
  await fake.hold("playlist_import_confirm");
  await importButton(page).click();
  await expect(importButton(page)).toBeDisabled();
  await expect(dialog(page).getByRole("button", { name: "Cancel" })).toBeDisabled();
  await expect(dialog(page).getByRole("button", { name: "Close" })).toHaveCount(0);
  await page.keyboard.press("Escape");
  await page.mouse.click(5, 5);
  await expect(dialog(page)).toBeVisible();
  expect(await fake.importDiscards()).toEqual([]);
  await fake.release("playlist_import_confirm");
  await expect(dialog(page)).toHaveCount(0);
  await expect.poll(() => fake.importDiscards()).toEqual([null]);
});

test("a cancelled file dialog shows nothing; the entries are disabled while a file is opening", async ({ page, fake, product }) => {
  await openShell(page, product, "/playlists");
  const header = page.getByRole("button", { name: "Import playlist file…" });
  await header.click();
  await expect.poll(async () => (await fake.argsOf("playlist_import_open")).length).toBe(1);
  await expect(header).toBeEnabled();
  await expect(dialog(page)).toHaveCount(0);
  await expect(toasts(page)).toHaveCount(0);

  await fake.hold("playlist_import_open");
  await header.click();
  await expect(header).toBeDisabled();
  await page.getByRole("button", { name: "Playlist options" }).click();
  await expect(page.getByRole("menuitem", { name: "Import playlist file…" })).toBeDisabled();
  await page.keyboard.press("Escape");
  await fake.release("playlist_import_open");
  await expect(header).toBeEnabled();
  await expect(dialog(page)).toHaveCount(0);
});

test("the export items send the playlist and the kind of paths; a saved file says so, a cancelled one nothing", async ({ page, fake, product }) => {
  await openShell(page, product);
  const menu = page.getByRole("menu", { name: "Playlist actions" });
  await page.locator(playlistRow("Evening")).click({ button: "right" });
  await menu.getByRole("menuitem", { name: "Export as M3U8 (full paths)…" }).click();
  await expect(toasts(page)).toContainText(['Saved "Evening" as a playlist file.']);
  await fake.reply("playlist_export", false);
  await page.locator(playlistRow("Evening")).click({ button: "right" });
  await menu.getByRole("menuitem", { name: "Export as M3U8 (relative paths)…" }).click();
  await expect.poll(() => fake.argsOf("playlist_export")).toEqual([
    { id: 1, relative: false },
    { id: 1, relative: true },
  ]);
  await expect(toasts(page)).toHaveCount(1);
});

test('"Mixtape de verão 1998" typed fast over the suggested name is sent whole to a slow core', async ({ page, fake, product }) => {
  await page.addInitScript(() => {
    const core = (window as unknown as { __ZUNO_FAKE__: { core: { slow(command: string, ms: number): void } } }).__ZUNO_FAKE__.core;
    core.slow("playlist_import_confirm", 2000);
  });
  await openShell(page, product);
  await openDialog(page, fake, threeFound);
  await expect(nameField(page)).toBeFocused();
  const unthrottle = await typeFastOnSlowCpu(page, nameField(page), "Mixtape de verão 1998");
  await expect(nameField(page)).toHaveValue("Mixtape de verão 1998");
  await nameField(page).press("Enter");
  await unthrottle();
  await expect.poll(() => fake.argsOf("playlist_import_confirm"), { timeout: 15_000 }).toEqual([{ token: 1, name: "Mixtape de verão 1998" }]);
  await expect(dialog(page)).toHaveCount(0, shows);
});
