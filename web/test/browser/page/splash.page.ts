// The splash's dismissal on the gallery, with the page's clock.
import { expect, pauseClock, test } from "../fixtures";

const splash = "#splash-screen";

for (const [started, waits] of [
  ["3000", 0],
  ["1000", 1600],
  ["none", 2600],
] as const) {
  test(`a splash started ${started} ms before the dismissal exits after ${waits} ms`, async ({ page, fake, gallery }) => {
    void fake;
    await pauseClock(page);
    await page.goto(`${gallery}/start/splash?started=${started}`);
    await page.locator("#dismiss").click();
    if (waits > 0) {
      await page.clock.runFor(waits - 1);
      await expect(page.locator(splash)).not.toHaveClass(/splash-exit/);
      await page.clock.runFor(1);
    }
    await page.clock.runFor(0);
    await expect(page.locator(splash)).toHaveClass(/splash-exit/);
  });
}

test("the splash is removed once, even when transitionend comes after the fall-back", async ({ page, fake, gallery }) => {
  void fake;
  await pauseClock(page);
  await page.goto(`${gallery}/start/splash?started=3000`);
  const handle = await page.locator(splash).elementHandle();
  await page.locator("#dismiss").click();
  await page.clock.runFor(799);
  await expect(page.locator(splash)).toHaveCount(1);
  await page.clock.runFor(1);
  await expect(page.locator(splash)).toHaveCount(0);
  // Put back by someone else: a late transitionend must not remove it a second time.
  await page.evaluate((element) => {
    document.body.append(element!);
    element!.dispatchEvent(new Event("transitionend"));
  }, handle);
  await page.clock.runFor(1000);
  await expect(page.locator(splash)).toHaveCount(1);
  await expect(page.locator("#removals")).toHaveText("1");
});
