import { expect, test } from "../fixtures";

test.beforeEach(async ({ page, fake, gallery }) => {
  void fake;
  await page.goto(`${gallery}/ui/overlays`);
});

test("Escape first clears a search field inside a dialog, then closes the dialog", async ({ page }) => {
  await page.locator("#open-dialog").click();
  const dialog = page.getByRole("dialog", { name: "Edit" });
  await expect(dialog).toBeVisible();
  await expect(page.locator("#search")).toBeFocused();
  await page.keyboard.type("abc");
  await page.keyboard.press("Escape");
  await expect(page.locator("#search")).toHaveValue("");
  await expect(dialog).toBeVisible();
  await page.keyboard.press("Escape");
  await expect(dialog).toHaveCount(0);
  await expect(page.locator("#open-dialog")).toBeFocused();
});

test("a press outside a menu inside a dialog closes only the menu", async ({ page }) => {
  await page.locator("#open-dialog").click();
  await expect(page.locator("[data-zuno=dialog-overlay]")).toHaveCount(1);
  await page.locator("#more").click();
  await expect(page.getByRole("menu")).toBeVisible();
  await page.mouse.click(5, 5);
  await expect(page.getByRole("menu")).toHaveCount(0);
  await expect(page.getByRole("dialog", { name: "Edit" })).toBeVisible();
  await page.mouse.click(5, 5);
  await expect(page.getByRole("dialog", { name: "Edit" })).toHaveCount(0);
});

test("an alert dialog ignores a press outside and closes on Escape", async ({ page }) => {
  await page.locator("#open-alert").click();
  const alert = page.getByRole("alertdialog", { name: "Careful" });
  await expect(alert).toHaveAttribute("aria-modal", "true");
  await page.mouse.click(5, 5);
  await expect(alert).toBeVisible();
  await page.keyboard.press("Escape");
  await expect(alert).toHaveCount(0);
});

test("Tab and Shift+Tab wrap inside the dialog; focus returns to the opener", async ({ page }) => {
  await page.locator("#open-dialog").click();
  await expect(page.locator("#search")).toBeFocused();
  await page.keyboard.press("Shift+Tab");
  const close = page.getByRole("dialog", { name: "Edit" }).getByRole("button", { name: "Close" });
  await expect(close).toBeFocused();
  await page.keyboard.press("Tab");
  await expect(page.locator("#search")).toBeFocused();
  for (const id of ["#more", "#open-second", "#save"]) {
    await page.keyboard.press("Tab");
    await expect(page.locator(id)).toBeFocused();
  }
  await close.click();
  await expect(page.locator("#open-dialog")).toBeFocused();
});

test("two open dialogs keep the body locked until the last one closes", async ({ page }) => {
  const overflow = () => page.evaluate(() => document.body.style.overflow);
  expect(await overflow()).toBe("");
  await page.locator("#open-dialog").click();
  await page.locator("#open-second").click();
  await expect(page.getByRole("dialog", { name: "Second" })).toBeVisible();
  expect(await overflow()).toBe("hidden");
  await page.locator("#second-ok").click();
  await expect(page.getByRole("dialog", { name: "Second" })).toHaveCount(0);
  await expect(page.locator("#open-second")).toBeFocused();
  expect(await overflow()).toBe("hidden");
  await page.keyboard.press("Escape");
  await expect(page.getByRole("dialog")).toHaveCount(0);
  expect(await overflow()).toBe("");
});
