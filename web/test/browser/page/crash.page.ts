// The crash recovery dialog on the gallery.
import { expect, test } from "../fixtures";

const report = {
  version: "0.1.6",
  timestamp: "2026-01-02T03:04:05Z",
  message: "boom",
  location: "engine.cpp:10",
  thread: "zuno-engine",
  backtrace: "",
  diagnostics: "Zuno 0.1.6 crashed in zuno-engine",
};
const snapshot = (safeMode: boolean) => ({ enabled: true, safeMode, global: null, theme: null });

test.describe("without a seed", () => {
  test.use({ seed: false });

  for (const safeMode of [false, true]) {
    test(`with a report it shows; safe mode is offered only while it is off (now ${safeMode ? "on" : "off"})`, async ({ page, fake, gallery }) => {
      await page.goto(`${gallery}/start/crash`);
      await fake.reply("crash_report_get", report);
      await fake.reply("user_css_get", snapshot(safeMode));
      await page.locator("#mount").click();
      const dialog = page.locator("[data-zuno=crash-recovery]");
      await expect(dialog).toHaveAttribute("role", "alertdialog");
      await expect(dialog.locator("[data-zuno-part=title]")).toHaveText("Zuno closed unexpectedly");
      await expect(dialog.getByRole("button", { name: "Copy report" })).toBeFocused();
      await expect(dialog.getByRole("button", { name: "Turn on safe mode" })).toHaveCount(safeMode ? 0 : 1);
      await expect(dialog.locator("[data-zuno-part=safe-mode-hint]")).toHaveCount(safeMode ? 0 : 1);
      await dialog.getByRole("button", { name: "View report" }).click();
      await expect(dialog.getByRole("textbox", { name: "Crash report" })).toHaveValue(report.diagnostics);
      await fake.reply("contact_draft", { address: "a@b", subject: "s", body: "b" });
      await dialog.getByRole("button", { name: "Report by e-mail" }).click();
      await expect(dialog.getByRole("textbox", { name: "Crash report" })).toHaveCount(0);
      const panel = dialog.locator("[data-zuno=contact-panel]");
      await expect(panel).toHaveAttribute("data-kind", "crash");
      await expect(panel.getByRole("radio")).toHaveCount(0);
      await expect(panel.getByRole("button", { name: "Save diagnostics file…" })).toBeVisible();
    });
  }
});

for (const dismissal of ["succeeds", "fails"] as const) {
  test(`Close calls crash_report_dismiss and hides the dialog when that ${dismissal}`, async ({ page, fake, gallery }) => {
    await page.goto(`${gallery}/start/crash`);
    await fake.reply("crash_report_get", report);
    if (dismissal === "succeeds") await fake.reply("crash_report_dismiss", null);
    else await fake.reject("crash_report_dismiss", "Command crash_report_dismiss not found");
    await page.locator("#mount").click();
    const dialog = page.locator("[data-zuno=crash-recovery]");
    await expect(dialog).toBeVisible();
    await dialog.locator("[data-zuno-part=close]").click();
    await expect(dialog).toHaveCount(0);
    expect((await fake.calls()).filter((c) => c.command === "crash_report_dismiss")).toHaveLength(1);
  });
}

test("turning on safe mode dismisses the dialog", async ({ page, fake, gallery }) => {
  await page.goto(`${gallery}/start/crash`);
  await fake.reply("crash_report_get", report);
  await fake.reply("safe_mode_enter", null);
  await fake.reply("crash_report_dismiss", null);
  await page.locator("#mount").click();
  const dialog = page.locator("[data-zuno=crash-recovery]");
  await dialog.getByRole("button", { name: "Turn on safe mode" }).click();
  await expect(dialog).toHaveCount(0);
  await expect(page.locator("[data-zuno=toast]")).toHaveText([/Safe mode is on\./]);
  const commands = (await fake.calls()).map((c) => c.command);
  expect(commands.indexOf("safe_mode_enter")).toBeLessThan(commands.indexOf("crash_report_dismiss"));
});
