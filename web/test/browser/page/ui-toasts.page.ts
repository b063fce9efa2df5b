import { expect, pauseClock, test } from "../fixtures";

test("seven toasts show the newest five; closing one reveals the sixth", async ({ page, fake, gallery }) => {
  void fake;
  await pauseClock(page);
  await page.goto(`${gallery}/ui/toasts`);
  await page.locator("#add-seven").click();
  const toasts = page.locator("[data-zuno=toast]");
  await expect(toasts).toHaveText(["Toast 3", "Toast 4", "Toast 5", "Toast 6", "Toast 7"].map((text) => new RegExp(text)));
  await expect(page.getByRole("region", { name: "Notifications" })).toHaveAttribute("aria-live", "polite");
  await toasts.filter({ hasText: "Toast 5" }).getByRole("button", { name: "Dismiss" }).click();
  await page.clock.runFor(220);
  await expect(toasts).toHaveText(["Toast 2", "Toast 3", "Toast 4", "Toast 6", "Toast 7"].map((text) => new RegExp(text)));
});

test("a toast with a duration closes itself, variant marked", async ({ page, fake, gallery }) => {
  void fake;
  await pauseClock(page);
  await page.goto(`${gallery}/ui/toasts`);
  await page.locator("#add-short").click();
  const shown = page.locator("[data-zuno=toast]");
  await expect(shown).toHaveAttribute("data-variant", "success");
  await page.clock.runFor(3999);
  await expect(shown).toHaveCount(1);
  await page.clock.runFor(221);
  await expect(shown).toHaveCount(0);
});
