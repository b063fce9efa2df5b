import { expect, pauseClock, test } from "../fixtures";

test.beforeEach(async ({ page, fake, gallery }) => {
  void fake;
  await pauseClock(page);
  await page.goto(`${gallery}/ui/slider`);
});

test("a drag reports each move and commits once on release", async ({ page }) => {
  const slider = page.getByRole("slider", { name: "Level" });
  const box = (await slider.boundingBox())!;
  const y = box.y + box.height / 2;
  await page.mouse.move(box.x + box.width * 0.2, y);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * 0.4, y);
  await page.mouse.move(box.x + box.width * 0.7, y);
  await page.mouse.move(box.x + box.width * 1.5, y);
  await page.mouse.up();
  await expect(page.locator("#log li")).toHaveText(["change 20", "change 40", "change 70", "change 100", "change 100", "commit 100"]);
  await expect(slider).toHaveAttribute("aria-valuenow", "100");
});

test("keys snap to the step and clamp to the range", async ({ page }) => {
  const slider = page.getByRole("slider", { name: "Level" });
  await slider.focus();
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("PageUp");
  await page.keyboard.press("Home");
  await page.keyboard.press("ArrowLeft");
  await expect(page.locator("#log li")).toHaveText([
    "change 60",
    "commit 60",
    "change 100",
    "commit 100",
    "change 0",
    "commit 0",
    "change 0",
    "commit 0",
  ]);
});

test("the hover bubble shows the value under the pointer", async ({ page }) => {
  const slider = page.getByRole("slider", { name: "Level" });
  const box = (await slider.boundingBox())!;
  await page.mouse.move(box.x + box.width * 0.31, box.y + box.height / 2);
  await expect(slider.locator("[data-zuno-part=hover]")).toHaveText("30%");
});

test("a disabled slider is not focusable and ignores input", async ({ page }) => {
  const slider = page.getByRole("slider", { name: "Off" });
  await expect(slider).not.toHaveAttribute("tabindex");
  await slider.click({ force: true });
  await expect(slider).not.toBeFocused();
  await expect(page.locator("#log li")).toHaveCount(0);
});
