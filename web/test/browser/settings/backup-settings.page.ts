// The Library tab's backup section on the product page against the fake core: saving a backup
// with or without the history, the weekly backup's switch and state line, a file that cannot be
// read, and the restore dialog: what it offers and ticks, Restore's rules, a token the core has
// forgotten, the dialog that cannot be closed while restoring, the report (which outlives a
// restored language) and the one discard of every close.
import type { Locator, Page } from "@playwright/test";

import { loadContract } from "../../contract";
import { emptyRestoreReport, scriptedPreview, type ScriptedPreview } from "../../fake-core/backups";
import { expect, test, type FakeCoreControl } from "../fixtures";
import { expectDeepLinkedSection, openOnClock, settingsUrl } from "./settings-deep-link";

// Several steps through the page each: generous on a loaded machine.
test.describe.configure({ timeout: 90_000 });

// A loaded machine may take a while to load the page and the screen's chunk.
const shows = { timeout: 20_000 };

const section = "#setting-backup";
const dialogSelector = "[data-zuno=backup-restore-dialog]";

async function openLibraryTab(page: Page, product: string) {
  await page.goto(`${product}/settings?section=${encodeURIComponent(JSON.stringify("library"))}`);
  await expect(page.locator(section)).toBeVisible(shows);
}

const button = (page: Page, name: string) => page.locator(section).getByRole("button", { name, exact: true });
const toasts = (page: Page) => page.locator("[data-zuno=toast]");
const dialog = (page: Page) => page.locator(dialogSelector);
const row = (page: Page, name: string) => dialog(page).getByRole("checkbox", { name, exact: true });
const restoreButton = (page: Page) => dialog(page).getByRole("button", { name: "Restore", exact: true });

/** A file with a bit of everything, of which some fits this library. */
const richFile = scriptedPreview({
  tracks: { found: 12, matched: 10 },
  likes: { found: 10, matched: 0 },
  ratings: { found: 2, matched: 2 },
  labelCount: 2,
  labelAssignments: { found: 5, matched: 4 },
  playlistCount: 1,
  playlistItems: { found: 3, matched: 3 },
  history: { found: 30, matched: 25 },
  settingsGroups: 9,
});

/** Opens the restore dialog on `file` through "Restore from a backup…". */
async function openDialog(page: Page, fake: FakeCoreControl, file: ScriptedPreview) {
  await fake.answerBackupDialog(file);
  await button(page, "Restore from a backup…").click();
  await expect(dialog(page)).toBeVisible();
}

const discards = async (fake: FakeCoreControl) => (await fake.argsOf("backup_discard")).length;

test.describe("saving a backup", () => {
  test("the checkbox's value is sent; a written file says so, a cancelled dialog nothing, a failure its code's text", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    const include = page.locator(section).getByRole("checkbox", { name: "Include my listening history" });
    await expect(include).toBeChecked();
    await include.uncheck();

    const save = button(page, "Save a backup…");
    await fake.hold("export_backup");
    await save.click();
    await expect(save).toBeDisabled();
    await expect(save).toHaveAttribute("aria-busy", "true");
    await fake.release("export_backup");
    await expect(toasts(page).filter({ hasText: "Backup saved." })).toHaveCount(1);
    await expect(save).toBeEnabled();

    await fake.reply("export_backup", false);
    await include.check();
    await save.click();
    await expect.poll(() => fake.argsOf("export_backup")).toEqual([{ includeHistory: false }, { includeHistory: true }]);
    await expect(save).toBeEnabled();
    await expect(toasts(page)).toHaveCount(1);

    await fake.reject("export_backup", { code: "BACKUP_EXPORT_FAILED", message: "read-only", severity: "high" });
    await save.click();
    await expect(toasts(page).filter({ hasText: "Couldn't save the backup file." })).toHaveCount(1);
    await fake.reject("export_backup", "refused");
    await save.click();
    await expect(toasts(page).filter({ hasText: "Couldn't save the backup. Try another place that is not in your music folders." })).toHaveCount(1);
  });
});

test("the weekly backup's switch saves the library group with the history left out", async ({ page, fake, product }) => {
  await openLibraryTab(page, product);
  const toggle = page.locator("[data-zuno=backup-auto-history-switch]");
  await expect(toggle).toHaveAttribute("aria-checked", "true");
  await expect(toggle).toHaveAccessibleName("Include my listening history in the weekly backup");
  await toggle.click();
  await expect(toggle).toHaveAttribute("aria-checked", "false");
  const [update] = (await fake.argsOf("update_settings")).map((args) => args.update as { group: string; value: Record<string, unknown> });
  expect(update?.group).toBe("library");
  expect(update?.value.autoBackupHistory).toBe(false);
});

test.describe("the automatic-backup line", () => {
  // West of UTC, where the core's day at 00:00 UTC is still the evening before.
  test.use({ timezoneId: "America/Sao_Paulo" });
  const line = (page: Page) => page.locator(`${section} [data-zuno-part=auto-status]`);

  test("a placeholder while it loads, then the interval when there is no backup yet", async ({ page, fake, product }) => {
    await fake.beforeLoad("hold", "get_backup_info");
    await openLibraryTab(page, product);
    await expect(line(page).locator("[data-zuno=skeleton]")).toHaveCount(1);
    await fake.release("get_backup_info");
    await expect(line(page)).toHaveText("No automatic backup yet. Zuno saves one in its own folder every 7 days.");
  });

  const infos = [
    { why: "the newest one's calendar day and the counts", info: { autoCount: 3, lastAutoAtMs: Date.UTC(2025, 4, 17), keep: 8, everyDays: 7 }, text: "Last automatic backup: May 17, 2025. 3 saved; the newest 8 are kept." },
    { why: "one backup a day apart, in the singular", info: { autoCount: 0, lastAutoAtMs: null, keep: 8, everyDays: 1 }, text: "No automatic backup yet. Zuno saves one in its own folder every 1 day." },
  ];
  for (const { why, info, text } of infos) {
    test(`shows ${why}`, async ({ page, fake, product }) => {
      await fake.beforeLoad("reply", "get_backup_info", info);
      await openLibraryTab(page, product);
      await expect(line(page)).toHaveText(text);
    });
  }

  test("a failure says so in place, and Try again reads it again", async ({ page, fake, product }) => {
    await fake.beforeLoad("reject", "get_backup_info", { code: "BACKUP_SNAPSHOT_FAILED", message: "unreadable", severity: "high" });
    await openLibraryTab(page, product);
    // After the query's two retries (1 s, then 2 s).
    await expect(line(page)).toHaveText("Couldn't check the automatic backups. Try again", { timeout: 15_000 });
    await expect(toasts(page)).toHaveCount(0);
    await fake.restore("get_backup_info");
    await line(page).getByRole("button", { name: "Try again" }).click();
    await expect(line(page)).toHaveText("No automatic backup yet. Zuno saves one in its own folder every 7 days.");
  });
});

test("a file that cannot be read shows its code's text in the error line, not a toast; a cancelled dialog shows nothing", async ({ page, fake, product }) => {
  await openLibraryTab(page, product);
  const open = button(page, "Restore from a backup…");
  const errorLine = page.locator(`${section} [data-zuno-part=error]`);
  await open.click();
  await expect.poll(async () => (await fake.argsOf("backup_open")).length).toBe(1);
  await expect(open).not.toHaveAttribute("aria-busy");
  await expect(dialog(page)).toHaveCount(0);
  await expect(errorLine).toHaveCount(0);

  await fake.reject("backup_open", { code: "BACKUP_FILE_INVALID", message: "not a backup", severity: "warning" });
  await open.click();
  await expect(errorLine).toHaveText("This file is not a backup Zuno can read. It may be damaged, too large, or made by a newer version.");
  await expect(errorLine).toHaveAttribute("role", "alert");
  await expect(toasts(page)).toHaveCount(0);

  // The next try clears the line first.
  await fake.reject("backup_open", "refused");
  await fake.hold("backup_open");
  await open.click();
  await expect(errorLine).toHaveCount(0);
  await fake.release("backup_open");
  await expect(errorLine).toHaveText("Couldn't read that file. Pick a backup made by Zuno.");
});

test.describe("the restore dialog", () => {
  test("offers what the file holds and ticks what fits; settings wait for the user; it starts on the first enabled row", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    await openDialog(page, fake, { ...richFile, settingsGroups: 0 });
    await expect(dialog(page).locator("[data-zuno-part=title]")).toHaveText("Restore from a backup");
    await expect(dialog(page)).toContainText("Nothing has been changed yet. Choose what to bring back, then press Restore.");
    await expect(dialog(page)).toContainText("Made on May 17, 2025 with Zuno 0.1.6.");

    const rows = dialog(page).locator("[data-zuno-part=row]");
    const states = await rows.evaluateAll((all) =>
      all.map((each) => {
        const box = each.querySelector("input")!;
        return [each.querySelector("label")?.textContent, box.checked, box.disabled, each.querySelector("[data-zuno-part=detail]")?.textContent];
      }),
    );
    expect(states).toEqual([
      ["Likes", false, false, "0 of 10 found in your library"],
      ["Ratings", true, false, "2 of 2 found in your library"],
      ["Metadata edits", false, true, "Nothing of this kind in the file"],
      ["Labels", true, false, "2 labels, on 4 of 5 items found in your library"],
      ["Playlists and folders", true, false, "1 playlist · 3 of 3 tracks found in your library"],
      ["Listening history", true, false, "25 of 30 found in your library"],
      ["Settings", false, true, "Nothing of this kind in the file"],
      ["Your themes", false, true, "Nothing of this kind in the file"],
    ]);
    // A section the file does not hold is dimmed.
    await expect(rows.filter({ hasText: "Settings" })).toHaveClass(/opacity-50/);
    await expect(row(page, "Likes")).toBeFocused();
    await expect(row(page, "Likes")).toHaveAccessibleDescription("0 of 10 found in your library");
    await expect(dialog(page)).toContainText("2 tracks in this backup are not in your library yet.");
  });

  test("Restore is disabled with nothing chosen, and quick toggles stick while the core is slow", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    await openDialog(page, fake, scriptedPreview({ likes: { found: 1, matched: 1 }, settingsGroups: 9, themes: 2 }));
    await expect(restoreButton(page)).toBeEnabled();
    await row(page, "Likes").uncheck();
    await row(page, "Your themes").uncheck();
    await expect(restoreButton(page)).toBeDisabled();

    // Refetches of the settings behind the dialog take their time and change nothing chosen.
    await fake.slow("get_settings", 400);
    await fake.emit("settings:changed", { group: "general" });
    for (const name of ["Settings", "Likes", "Your themes", "Likes", "Settings", "Likes"]) await row(page, name).click();
    await fake.emit("settings:changed", { group: "library" });
    await expect.poll(async () => (await fake.argsOf("get_settings")).length).toBeGreaterThan(1);
    await expect(row(page, "Likes")).toBeChecked();
    await expect(row(page, "Settings")).not.toBeChecked();
    await expect(row(page, "Your themes")).toBeChecked();
    await restoreButton(page).click();
    await expect.poll(() => fake.argsOf("backup_restore")).toEqual([
      { token: 1, choice: { likes: true, ratings: false, overrides: false, labels: false, playlists: false, history: false, settings: false, themes: true } },
    ]);
  });

  test("a file with nothing to restore says so and offers only Cancel", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    await openDialog(page, fake, scriptedPreview({ appVersion: "" }));
    await expect(dialog(page)).toContainText("This backup has nothing Zuno can restore.");
    await expect(dialog(page)).toContainText("Made on May 17, 2025.");
    await expect(restoreButton(page)).toBeDisabled();
    await expect(dialog(page).getByRole("button", { name: "Cancel" })).toBeFocused();
  });

  test("after BACKUP_NOTHING_PENDING, Restore stays disabled whatever the choices", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    await openDialog(page, fake, richFile);
    await fake.reject("backup_restore", { code: "BACKUP_NOTHING_PENDING", message: "gone", severity: "warning" });
    await restoreButton(page).click();
    await expect(dialog(page).locator("[role=alert]")).toHaveText("No backup is waiting to be restored. Choose the file again.");
    await expect(restoreButton(page)).toBeDisabled();
    await row(page, "Settings").check();
    await row(page, "Likes").check();
    await expect(restoreButton(page)).toBeDisabled();
    expect(await fake.argsOf("backup_restore")).toHaveLength(1);

    // Another failure leaves Restore to try again.
    await dialog(page).getByRole("button", { name: "Cancel" }).click();
    await openDialog(page, fake, richFile);
    await fake.reject("backup_restore", "refused");
    await restoreButton(page).click();
    await expect(dialog(page).locator("[role=alert]")).toHaveText("Couldn't restore the backup.");
    await expect(restoreButton(page)).toBeEnabled();
  });

  test("while restoring it cannot be closed; the report lists what came back, Close takes focus and gives it back", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    await fake.setRestoreReport({ ...emptyRestoreReport, likesAdded: 2, ratingsAdded: 1, playlistsCreated: 1, historyAdded: 1_234, skippedUnmatched: 3 });
    await openDialog(page, fake, richFile);
    const before = { info: (await fake.argsOf("get_backup_info")).length, labels: (await fake.argsOf("label_list")).length };
    await fake.hold("backup_restore");
    await restoreButton(page).click();
    await expect(restoreButton(page)).toHaveAttribute("aria-busy", "true");
    await expect(dialog(page).locator("[data-zuno-part=close]")).toHaveCount(0);
    await expect(dialog(page).getByRole("button", { name: "Cancel" })).toBeDisabled();
    await expect(row(page, "Ratings")).toBeDisabled();
    await page.keyboard.press("Escape");
    await expect(dialog(page)).toBeVisible();

    await fake.release("backup_restore");
    await expect(dialog(page).locator("[data-zuno-part=title]")).toHaveText("Backup restored");
    const report = dialog(page).locator("[data-zuno-part=report]");
    await expect(report).toContainText("Added to your library:");
    const rows = await report.locator("[data-zuno-part=row]").evaluateAll((all) => all.map((each) => [each.querySelector("dt")?.textContent, each.querySelector("dd")?.textContent]));
    expect(rows).toEqual([
      ["Likes", "2"],
      ["Ratings", "1"],
      ["Playlists created", "1"],
      ["Plays", "1,234"],
    ]);
    await expect(report).toContainText("3 entries were left out because their tracks are not in your library.");
    const close = report.getByRole("button", { name: "Close", exact: true });
    await expect(close).toBeFocused();
    // Every query of the page is read again.
    await expect.poll(async () => (await fake.argsOf("get_backup_info")).length).toBeGreaterThan(before.info);
    await expect.poll(async () => (await fake.argsOf("label_list")).length).toBeGreaterThan(before.labels);

    expect(await discards(fake)).toBe(0);
    await close.click();
    await expect(dialog(page)).toHaveCount(0);
    await expect.poll(() => discards(fake)).toBe(1);
    await expect(button(page, "Restore from a backup…")).toBeFocused();
  });

  test("the report is painted before every query is read again", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    await openDialog(page, fake, richFile);
    const before = (await fake.argsOf("get_backup_info")).length;
    const labelsBefore = (await fake.argsOf("label_list")).length;
    // In the page: the reads of the backup's info and of the labels (a collection the restore's
    // four "collections changed" events name) at the report's commit and in the first frame that
    // draws it. The reads again come only after that frame.
    await page.evaluate((selector) => {
      const calls = (window as unknown as { __ZUNO_FAKE__: { core: { calls: { command: string }[] } } }).__ZUNO_FAKE__.core.calls;
      const reads = () => ["get_backup_info", "label_list"].map((command) => calls.filter((call) => call.command === command).length);
      const seen = new MutationObserver(() => {
        if (!document.querySelector(`${selector} [data-zuno-part=report]`)) return;
        seen.disconnect();
        const atCommit = reads();
        requestAnimationFrame(() => {
          (window as unknown as { reportFrame: unknown }).reportFrame = { atCommit, inFrame: reads() };
        });
      });
      seen.observe(document.body, { childList: true, subtree: true });
    }, dialogSelector);
    await restoreButton(page).click();
    await expect
      .poll(() => page.evaluate(() => (window as unknown as { reportFrame?: unknown }).reportFrame ?? null))
      .toEqual({ atCommit: [before, labelsBefore], inFrame: [before, labelsBefore] });
    await expect.poll(async () => (await fake.argsOf("get_backup_info")).length).toBeGreaterThan(before);
    // The events only marked the labels stale: they are read once, with every other query.
    await expect.poll(async () => (await fake.argsOf("label_list")).length).toBe(labelsBefore + 1);
    await page.waitForTimeout(300);
    expect((await fake.argsOf("label_list")).length).toBe(labelsBefore + 1);
  });

  test("the report outlives restored settings that switch the language", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    await openDialog(page, fake, richFile);
    await row(page, "Settings").check();
    await restoreButton(page).click();
    await expect(dialog(page).locator("[data-zuno-part=title]")).toHaveText("Backup restored");
    await expect(dialog(page)).toContainText("Nothing new: everything in this backup was already here.");

    // What the core answers once the restored settings are applied.
    const settings = loadContract().settings;
    await fake.reply("get_settings", { ...settings, general: { ...settings.general, language: "pt-BR" } });
    await fake.emit("settings:changed", { group: "general" });
    await expect(page.locator("html")).toHaveAttribute("lang", "pt-BR");
    await expect(dialog(page).locator("[data-zuno-part=title]")).toHaveText("Backup restaurado");
    await expect(dialog(page)).toContainText("Nada de novo: tudo o que há neste backup já estava aqui.");
    await expect(dialog(page).locator("[data-zuno-part=report]").getByRole("button", { name: "Fechar", exact: true })).toBeFocused();
  });

  const closings: { how: string; close: (page: Page, dialog: Locator) => Promise<void> }[] = [
    { how: "Cancel", close: (_page, open) => open.getByRole("button", { name: "Cancel" }).click() },
    { how: "Escape", close: (page) => page.keyboard.press("Escape") },
    { how: "the corner's close button", close: (_page, open) => open.locator("[data-zuno-part=close]").click() },
  ];
  for (const { how, close } of closings) {
    test(`closing with ${how} sends one discard and gives focus back`, async ({ page, fake, product }) => {
      await openLibraryTab(page, product);
      await openDialog(page, fake, richFile);
      await close(page, dialog(page));
      await expect(dialog(page)).toHaveCount(0);
      await expect.poll(() => discards(fake)).toBe(1);
      await expect(button(page, "Restore from a backup…")).toBeFocused();
      expect(await fake.argsOf("backup_restore")).toEqual([]);
    });
  }

  test("a discard the core refuses goes to the shared report only", async ({ page, fake, product }) => {
    await openLibraryTab(page, product);
    await openDialog(page, fake, richFile);
    await fake.reject("backup_discard", { code: "DB_BACKUP_READ_FAILED", message: "locked", severity: "high" });
    await dialog(page).getByRole("button", { name: "Cancel" }).click();
    await expect(toasts(page)).toHaveText([/Couldn't read your data for the backup\./]);
    await expect(page.locator(`${section} [data-zuno-part=error]`)).toHaveCount(0);
  });
});

test("setting=backup opens Library, scrolls to the section and highlights it for 1600 ms", async ({ page, fake, product }) => {
  void fake;
  await page.setViewportSize({ width: 1200, height: 500 });
  await openOnClock(page, settingsUrl(product, { setting: "backup" }));
  await expect(page.locator("[data-zuno=settings] [role=tab][aria-selected=true]")).toHaveText("Library");
  await expectDeepLinkedSection(page, page.locator(section));
});
