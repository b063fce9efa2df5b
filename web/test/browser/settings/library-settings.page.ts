// The settings screen's Library tab on the product page against the fake core: the music folder
// and its choice through the core's folder dialog, the labels (made with the next colour,
// renamed on leaving the field, recoloured, deleted after asking, found by a deep link), and the
// ledger's counts, export buttons, filter and toasts.
import type { Page } from "@playwright/test";

import { clockRounds, expect, test, type FakeCoreControl } from "../fixtures";
import { expectDeepLinkedSection, openOnClock, settingsUrl } from "./settings-deep-link";

// Several steps through the page each: generous on a loaded machine.
test.describe.configure({ timeout: 90_000 });

// A loaded machine may take a while to load the page and the screen's chunk.
const shows = { timeout: 20_000 };

const musicFolder = "#setting-music_folder";
const labels = "#setting-labels";
const labelRows = `${labels} [data-zuno=label-settings] [data-zuno-part=label]`;
const ledger = "#setting-ledger";
const formats = ["CSV (Excel)", "JSON", "Playlist (M3U8)", "Text list"];

const ledgerInfo = { total: 1500, present: 1480, missing: 20, snapshotCount: 3, lastSnapshotAtMs: Date.UTC(2025, 4, 17, 12) };

async function openLibraryTab(page: Page, product: string) {
  await page.goto(`${product}/settings?section=${encodeURIComponent(JSON.stringify("library"))}`);
  await expect(page.locator(ledger)).toBeVisible(shows);
}

const exportButtons = (page: Page) => formats.map((name) => page.locator(ledger).getByRole("button", { name, exact: true }));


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
    expect(await fake.argsOf("select_library_folder")).toHaveLength(1);

    await fake.reject("select_library_folder", { code: "LIBRARY_PATH_NOT_DIR", message: "not a dir", severity: "high" });
    await change.click();
    await expect(page.locator(`${musicFolder} [role=alert]`)).toHaveText("This is not a folder.");
    await expect(page.locator(musicFolder).getByRole("textbox")).toHaveValue("/music");
  });
});

/** Makes labels through the section's form, one after the other. */
async function addLabels(page: Page, ...names: string[]) {
  const field = page.locator(labels).getByRole("textbox", { name: "New label" });
  for (const [index, name] of names.entries()) {
    await field.fill(name);
    await page.locator(labels).getByRole("button", { name: "Add", exact: true }).click();
    await expect(page.locator(labelRows)).toHaveCount(index + 1);
    await expect(field).toHaveValue("");
  }
}

const nameField = (page: Page, name: string) => page.locator(labels).getByRole("textbox", { name: `Name of the label ${name}`, exact: true });

test.describe("the labels", () => {
  test("a new label takes the next colour, trimmed; the field keeps a name the core refused", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    await expect(page.locator(`${labels} [data-zuno=label-settings] [data-zuno-part=empty]`)).toHaveText(
      "No labels yet. Add one, then put it on tracks from the track menu (Labels…).",
    );
    const field = page.locator(labels).getByRole("textbox", { name: "New label" });
    const add = page.locator(labels).getByRole("button", { name: "Add", exact: true });
    await expect(field).toHaveAttribute("placeholder", "Name a new label");
    await expect(field).toHaveAttribute("maxlength", "40");
    await field.fill("   ");
    await expect(add).toBeDisabled();

    await addLabels(page, "Rock", "Jazz", "  Folk  ");
    expect(await fake.argsOf("label_create")).toEqual([
      { name: "Rock", color: "red" },
      { name: "Jazz", color: "orange" },
      { name: "Folk", color: "amber" },
    ]);
    await expect(page.locator(`${labelRows} [data-zuno=label-dot]`)).toHaveCount(3);
    expect(await page.locator(`${labelRows} [data-zuno=label-dot]`).evaluateAll((dots) => dots.map((dot) => dot.getAttribute("data-color")))).toEqual([
      "red",
      "orange",
      "amber",
    ]);
    await expect(page.locator(labels).getByRole("list", { name: "Labels" })).toBeVisible();

    await field.fill("rock");
    await add.click();
    await expect(page.locator("[data-zuno=toast]").filter({ hasText: "You already have a label with that name." })).toHaveCount(1);
    await expect(field).toHaveValue("rock");
    await expect(page.locator(labelRows)).toHaveCount(3);
  });

  test("a row shows its usage, and nine swatches of which its colour is pressed; a swatch recolours at once", async ({ page, fake, product }) => {
    await fake.beforeLoad("reply", "label_list", [{ id: 7, name: "Road trip", color: "pink", trackCount: 1, albumCount: 1200 }]);
    await openLibraryTab(page, product);
    const row = page.locator(labelRows);
    await expect(row).toContainText("1 track · 1,200 albums");
    const swatches = row.getByRole("group", { name: "Color of the label Road trip" }).locator("[data-zuno-part=swatch]");
    expect(await swatches.evaluateAll((all) => all.map((swatch) => [swatch.getAttribute("aria-label"), swatch.getAttribute("aria-pressed")]))).toEqual([
      ["Gray", "false"],
      ["Red", "false"],
      ["Orange", "false"],
      ["Amber", "false"],
      ["Green", "false"],
      ["Teal", "false"],
      ["Blue", "false"],
      ["Violet", "false"],
      ["Pink", "true"],
    ]);
    await row.getByRole("button", { name: "Teal" }).click();
    await expect.poll(() => fake.argsOf("label_update")).toEqual([{ id: 7, name: null, color: "teal" }]);
  });

  test("renaming: spaces put the old name back without a command, Enter saves, Escape reverts", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    await addLabels(page, "Rock");
    const updates = () => fake.argsOf("label_update");

    await nameField(page, "Rock").fill("   ");
    await nameField(page, "Rock").blur();
    await expect(nameField(page, "Rock")).toHaveValue("Rock");
    await nameField(page, "Rock").fill("Rock");
    await nameField(page, "Rock").blur();

    await nameField(page, "Rock").fill("Hard rock");
    await nameField(page, "Rock").press("Escape");
    await expect(nameField(page, "Rock")).toHaveValue("Rock");
    await nameField(page, "Rock").blur();
    expect(await updates()).toEqual([]);

    await nameField(page, "Rock").fill("  Blues ");
    await nameField(page, "Rock").press("Enter");
    await expect(nameField(page, "Blues")).toHaveValue("Blues");
    await expect(nameField(page, "Blues")).not.toBeFocused();
    expect(await updates()).toEqual([{ id: 1, name: "Blues", color: null }]);
  });

  test("a rename the core refuses goes back to the current name", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    await addLabels(page, "Rock", "Jazz");
    await nameField(page, "Jazz").fill("ROCK");
    await nameField(page, "Jazz").press("Enter");
    await expect(page.locator("[data-zuno=toast]").filter({ hasText: "You already have a label with that name." })).toHaveCount(1);
    await expect(nameField(page, "Jazz")).toHaveValue("Jazz");
    expect(await fake.argsOf("label_update")).toHaveLength(1);
  });

  test("delete asks first: Escape cancels there and goes no further, focus back on Delete; the confirmation deletes", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    await addLabels(page, "Rock");
    // What a handler around the section (the page's shortcuts, say) would see of Escape.
    await page.evaluate(() => {
      const seen: string[] = [];
      (window as unknown as { escapesSeen: string[] }).escapesSeen = seen;
      window.addEventListener("keydown", (event) => {
        if (event.key === "Escape") seen.push("window");
      });
    });
    const remove = page.locator(labels).getByRole("button", { name: "Delete the label Rock" });
    await expect(remove).toHaveText("Delete");
    await remove.click();
    const confirmation = page.locator(labels).getByRole("group", { name: "Confirm deleting the label" });
    await expect(confirmation.getByRole("button", { name: "Cancel" })).toBeFocused();
    await expect(confirmation.getByRole("button", { name: "Delete Rock and take it off everything" })).toBeVisible();

    await page.keyboard.press("Escape");
    await expect(confirmation).toHaveCount(0);
    await expect(remove).toBeFocused();
    expect(await page.evaluate(() => (window as unknown as { escapesSeen: string[] }).escapesSeen)).toEqual([]);
    await expect(page.locator("[data-zuno=settings]")).toBeVisible();

    await remove.click();
    await confirmation.getByRole("button", { name: "Cancel" }).click();
    await expect(remove).toBeFocused();
    expect(await fake.argsOf("label_delete")).toEqual([]);

    await remove.click();
    await confirmation.getByRole("button", { name: "Delete Rock and take it off everything" }).click();
    await expect(page.locator(labelRows)).toHaveCount(0);
    expect(await fake.argsOf("label_delete")).toEqual([{ id: 1 }]);
  });

  test("a list that cannot be read says so", async ({ page, fake, product }) => {
    await fake.beforeLoad("reject", "label_list", { code: "DB_LABELS_READ_FAILED", message: "locked", severity: "high" });
    // The read is tried again 1 s and 2 s later before the failure shows: on the test's clock.
    await page.clock.install();
    await openLibraryTab(page, product);
    await expect
      .poll(async () => {
        await page.clock.runFor(500);
        return page.locator(`${labels} [role=alert]`).count();
      }, { ...clockRounds, ...shows })
      .toBe(1);
    await expect(page.locator(`${labels} [role=alert]`)).toHaveText("Couldn't load your labels.");
    await expect(page.locator(`${labels} [data-zuno=label-settings]`)).toHaveCount(0);
  });

  test("setting=labels opens Library, scrolls to the section and highlights it for 1600 ms", async ({ page, fake, product }) => {
    void fake;
    await page.setViewportSize({ width: 1200, height: 500 });
    await openOnClock(page, settingsUrl(product, { setting: "labels" }));
    await expect(page.locator("[data-zuno=settings] [role=tab][aria-selected=true]")).toHaveText("Library");
    await expectDeepLinkedSection(page, page.locator(labels));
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
    await expect.poll(() => fake.argsOf("export_ledger")).toEqual([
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
      await expect.poll(async () => (await fake.argsOf("export_ledger")).length).toBe(1);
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
    expect(await fake.argsOf("open_ledger_backups_dir")).toHaveLength(2);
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
