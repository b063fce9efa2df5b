import { expect, pauseClock, test } from "../fixtures";

test.beforeEach(async ({ page, fake, gallery }) => {
  void fake;
  await pauseClock(page);
  await page.goto(`${gallery}/ui/tooltip`);
});

test("hover opens the tooltip after 500 ms; a label equal to it describes nothing", async ({ page }) => {
  await page.locator("#play").hover();
  await page.clock.runFor(499);
  await expect(page.getByRole("tooltip")).toHaveCount(0);
  await page.clock.runFor(1);
  await expect(page.getByRole("tooltip")).toHaveText("Play");
  await expect(page.locator("#play")).not.toHaveAttribute("aria-describedby");
  await page.mouse.move(1, 1);
  await expect(page.getByRole("tooltip")).toHaveCount(0);
});

test("keyboard focus opens it at once and points the button at it; Escape closes it", async ({ page }) => {
  await page.locator("#first").focus();
  await page.keyboard.press("Tab");
  await page.keyboard.press("Tab");
  await expect(page.locator("#details")).toBeFocused();
  const tooltip = page.getByRole("tooltip");
  await expect(tooltip).toHaveText("More details");
  const id = await tooltip.getAttribute("id");
  await expect(page.locator("#details")).toHaveAttribute("aria-describedby", id!);
  await page.keyboard.press("Escape");
  await expect(tooltip).toHaveCount(0);
});

test("a mouse focus opens nothing", async ({ page }) => {
  await page.locator("#details").click();
  await expect(page.locator("#details")).toBeFocused();
  await page.clock.runFor(1000);
  await expect(page.getByRole("tooltip")).toHaveCount(0);
});
