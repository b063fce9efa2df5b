import { expect, test } from "../fixtures";

test.beforeEach(async ({ page, fake, gallery }) => {
  void fake;
  await page.goto(`${gallery}/errors`);
});

test("a render failure shows the last-resort screen; its details end with the component stack", async ({ page, context, fake }) => {
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await page.locator("#break").click();
  const boundary = page.locator("[data-zuno=app-error-boundary]");
  await expect(boundary).toHaveAttribute("role", "alert");
  await expect(boundary).toContainText("The screen stopped working");
  await expect(boundary).toContainText("Reloading the interface usually fixes it.");
  await expect(boundary).toContainText("An error occurred. Please try again.");
  await expect(boundary.getByRole("button", { name: "Reload UI" })).toBeFocused();
  await expect(boundary.getByRole("button", { name: "Report this problem" })).toHaveCount(0);
  await boundary.getByRole("button", { name: "Copy error details" }).click();
  await expect(page.locator("[data-zuno=toast]")).toHaveText(/Error details copied\./);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  expect(copied).toMatch(/^Zuno UI diagnostics — \d{4}-\d\d-\d\dT/);
  expect(copied).toContain("Error: Error: the shelf broke");
  expect(copied).toMatch(/\n\nComponent stack:\nat \S[\s\S]*$/);
  const logged = (await fake.calls()).filter((call) => call.command === "log_ui_message");
  expect(logged.some((call) => String(call.args.message).startsWith("Unhandled render error Error: the shelf broke"))).toBe(true);
});

test("a critical rejection opens the blocking dialog; Escape dismisses it; the next one opens it again", async ({ page, fake }) => {
  await fake.reject("get_app_info", { code: "DB_OPEN_FAILED", message: "cannot open", severity: "critical" });
  await page.locator("#call").click();
  const dialog = page.locator("[data-zuno=blocking-error-dialog]");
  await expect(dialog).toHaveAttribute("role", "alertdialog");
  await expect(dialog.locator("[data-zuno-part=title]")).toHaveText("Zuno hit a serious problem");
  await expect(dialog.getByRole("button", { name: "Close" })).toBeFocused();
  await page.keyboard.press("Escape");
  await expect(dialog).toHaveCount(0);
  await page.locator("#call").click();
  await expect(dialog).toBeVisible();
  await dialog.getByRole("button", { name: "Report this problem" }).click();
  await expect(dialog).toHaveCount(0);
  await expect(page.locator("#target")).toHaveText("problem DB_OPEN_FAILED");
});

test("Report of a high error carries its code; a malformed code becomes none", async ({ page }) => {
  await page.locator("#report-high").click();
  const toast = page.locator("[data-zuno=toast]").filter({ hasText: "This track couldn't be found." });
  await expect(toast).toHaveAttribute("data-variant", "error");
  await toast.getByRole("button", { name: "Report" }).click();
  await expect(page.locator("#target")).toHaveText("problem TRACK_NOT_FOUND");
  await page.locator("#report-malformed").click();
  await page.locator("[data-zuno=toast]").filter({ hasText: "An error occurred" }).getByRole("button", { name: "Report" }).click();
  await expect(page.locator("#target")).toHaveText("problem no code");
});
