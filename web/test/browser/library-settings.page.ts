// The settings screen's Library tab on the product page against the fake core: the music folder
// and its choice through the core's folder dialog, and the ledger's counts, export buttons,
// filter and toasts.
import type { Page } from "@playwright/test";

import { expect, test, type FakeCoreControl } from "./fixtures";

// A loaded machine may take a while to load the page and the screen's chunk.
const shows = { timeout: 20_000 };

const musicFolder = "#setting-music_folder";
const ledger = "#setting-ledger";
const formats = ["CSV (Excel)", "JSON", "Playlist (M3U8)", "Text list"];

const ledgerInfo = { total: 1500, present: 1480, missing: 20, snapshotCount: 3, lastSnapshotAtMs: Date.UTC(2025, 4, 17, 12) };

async function openLibraryTab(page: Page, product: string) {
  await page.goto(`${product}/settings?section=${encodeURIComponent(JSON.stringify("library"))}`);
  await expect(page.locator(ledger)).toBeVisible(shows);
}

const exportButtons = (page: Page) => formats.map((name) => page.locator(ledger).getByRole("button", { name, exact: true }));

const callsOf = async (fake: FakeCoreControl, command: string) => (await fake.calls()).filter((call) => call.command === command);

test.describe("the music folder", () => {
  test("shows the library folder; Change Folder takes the dialog's choice", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    const field = page.locator(musicFolder).getByRole("textbox", { name: "Music folder" });
    await expect(field).toHaveValue("/music");
    await expect(field).toHaveAttribute("readonly", "");

    await fake.hold("select_library_folder");
    await fake.answerFolderDialog("/home/ana/Música");
    const change = page.locator(musicFolder).getByRole("button", { name: "Change Folder" });
    await change.click();
    await expect(change).toBeDisabled();
    await expect(change).toHaveAttribute("aria-busy", "true");
    await fake.release("select_library_folder");
    await expect(field).toHaveValue("/home/ana/Música");
    await expect(change).toBeEnabled();
    // A scan follows the choice.
    await expect(page.locator("[data-zuno=scan-progress-chip]")).toBeVisible();
  });

  test("a failed choice shows the store's alert under the row, and a cancelled one nothing", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    const change = page.locator(musicFolder).getByRole("button", { name: "Change Folder" });
    await change.click();
    await expect(change).toBeEnabled();
    await expect(page.locator(`${musicFolder} [role=alert]`)).toHaveCount(0);
    expect(await callsOf(fake, "select_library_folder")).toHaveLength(1);

    await fake.reject("select_library_folder", { code: "LIBRARY_PATH_NOT_DIR", message: "not a dir", severity: "high" });
    await change.click();
    await expect(page.locator(`${musicFolder} [role=alert]`)).toHaveText("This is not a folder.");
    await expect(page.locator(musicFolder).getByRole("textbox")).toHaveValue("/music");
  });
});

test.describe("the ledger", () => {
  test("counts and the last backup before and after the information loads", async ({ page, fake, product }) => {
    await fake.beforeLoad("hold", "get_ledger_info");
    await fake.beforeLoad("reply", "get_ledger_info", ledgerInfo);
    await openLibraryTab(page, product);
    const tiles = page.locator(ledger).getByRole("group", { name: "Ledger counts" });
    await expect(tiles).toHaveText("Tracks listed–Present–Missing–");
    for (const button of exportButtons(page)) await expect(button).toBeDisabled();

    await fake.release("get_ledger_info");
    await expect(tiles).toHaveText("Tracks listed1,500Present1,480Missing20");
    await expect(page.locator(ledger)).toContainText("Last automatic backup: May 17, 2025 (3 kept)");
    for (const button of exportButtons(page)) await expect(button).toBeEnabled();
  });

  test("with no entries every export button is disabled, and the line says no backup yet", async ({ page, fake, product }) => {
    void fake;
    await openLibraryTab(page, product);
    await expect(page.locator(ledger).getByRole("group", { name: "Ledger counts" })).toHaveText("Tracks listed0Present0Missing0");
    await expect(page.locator(ledger)).toContainText("No automatic backup yet. One is made after a scan that finds changes, at most once a day.");
    for (const button of exportButtons(page)) await expect(button).toBeDisabled();
    await expect(page.locator(ledger).getByRole("button", { name: "Open backups folder" })).toBeEnabled();
  });

  test("an export sends its format and the chosen filter; all four wait while it runs", async ({ page, fake, product }) => {
    await fake.beforeLoad("reply", "get_ledger_info", ledgerInfo);
    await openLibraryTab(page, product);
    const filters = page.locator(ledger).getByRole("group", { name: "Include in the export" });
    await expect(filters.getByRole("button", { name: "All" })).toHaveAttribute("aria-pressed", "true");
    await filters.getByRole("button", { name: "Missing" }).click();
    await expect(filters.getByRole("button", { name: "Missing" })).toHaveAttribute("aria-pressed", "true");
    await expect(filters.getByRole("button", { name: "All" })).toHaveAttribute("aria-pressed", "false");

    await fake.hold("export_ledger");
    const [csv, json, m3u8, txt] = exportButtons(page);
    await m3u8!.click();
    for (const button of [csv, json, m3u8, txt]) await expect(button!).toBeDisabled();
    await expect(m3u8!).toHaveAttribute("aria-busy", "true");
    await fake.release("export_ledger");
    await expect(page.locator("[data-zuno=toast]").filter({ hasText: "Export saved." })).toHaveCount(1);
    for (const button of [csv, json, m3u8, txt]) await expect(button!).toBeEnabled();

    await filters.getByRole("button", { name: "Present" }).click();
    await csv!.click();
    await expect.poll(async () => (await callsOf(fake, "export_ledger")).map((call) => call.args)).toEqual([
      { format: "m3u8", filter: "missing" },
      { format: "csv", filter: "present" },
    ]);
  });

  const outcomes: { why: string; arrange: (fake: FakeCoreControl) => Promise<void>; toast: string | null }[] = [
    { why: "a cancelled save dialog shows nothing", arrange: (fake) => fake.reply("export_ledger", false), toast: null },
    {
      why: "a failure with a code shows the code's text",
      arrange: (fake) => fake.reject("export_ledger", { code: "LEDGER_EXPORT_FAILED", message: "disk full", severity: "high" }),
      toast: "Couldn't save the library export.",
    },
    { why: "a failure without a code shows the section's text", arrange: (fake) => fake.reject("export_ledger", "refused"), toast: "Couldn't save the export." },
  ];
  for (const { why, arrange, toast } of outcomes) {
    test(why, async ({ page, fake, product }) => {
      await fake.beforeLoad("reply", "get_ledger_info", ledgerInfo);
      await openLibraryTab(page, product);
      await arrange(fake);
      const [json] = exportButtons(page).slice(1);
      await json!.click();
      await expect.poll(async () => (await callsOf(fake, "export_ledger")).length).toBe(1);
      await expect(json!).toBeEnabled();
      const toasts = page.locator("[data-zuno=toast]");
      if (toast === null) await expect(toasts).toHaveCount(0);
      else await expect(toasts).toHaveText([new RegExp(toast.replace(/[.?]/g, "\\$&"))]);
    });
  }

  test("Open backups folder waits while the core opens it; a failure shows the code's text", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    const open = page.locator(ledger).getByRole("button", { name: "Open backups folder" });
    await fake.hold("open_ledger_backups_dir");
    await open.click();
    await expect(open).toBeDisabled();
    await fake.release("open_ledger_backups_dir");
    await expect(open).toBeEnabled();
    const toasts = page.locator("[data-zuno=toast]");
    await expect(toasts).toHaveCount(0);

    await fake.reject("open_ledger_backups_dir", { code: "LEDGER_FOLDER_OPEN_FAILED", message: "no file manager", severity: "high" });
    await open.click();
    await expect(toasts).toHaveText([/Couldn't open the backups folder\./]);
    expect(await callsOf(fake, "open_ledger_backups_dir")).toHaveLength(2);
  });

  test("is read again when the library changes", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    const tiles = page.locator(ledger).getByRole("group", { name: "Ledger counts" });
    await expect(tiles).toHaveText("Tracks listed0Present0Missing0");
    await fake.reply("get_ledger_info", ledgerInfo);
    await fake.emit("library:changed", null);
    await expect(tiles).toHaveText("Tracks listed1,500Present1,480Missing20");
  });
});
