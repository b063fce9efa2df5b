// The router's settings on the gallery's test-only tree: lazy screens that reload once, the
// router's error display, the side buttons and the first history entry.
import { expect, test } from "../fixtures";

const lazyChunk = /\/assets\/lazy-screen-row-[^/]*\.js$/;

test("a lazy screen whose module fails once reloads the page once, then shows", async ({ page, fake, gallery }) => {
  void fake;
  let requests = 0;
  await page.route(lazyChunk, (route) => (requests++ === 0 ? route.abort() : route.continue()));
  let loads = 0;
  page.on("load", () => loads++);
  await page.goto(`${gallery}/routes`);
  await page.locator("#to-lazy").click();
  await expect(page.locator("#lazy-screen")).toHaveText("the lazy screen");
  expect(requests).toBe(2);
  expect(loads).toBe(2);
});

test("a second failure with the same message shows the router's error display", async ({ page, fake, gallery }) => {
  void fake;
  await page.route(lazyChunk, (route) => route.abort());
  let loads = 0;
  page.on("load", () => loads++);
  await page.goto(`${gallery}/routes/lazy`);
  await expect(page.getByText("Something went wrong!")).toBeVisible();
  expect(loads).toBe(2);
  await page.getByRole("button", { name: "Show Error" }).click();
  await expect(page.getByText(/Failed to fetch dynamically imported module/)).toBeVisible();
  await expect(page.locator("nav #to-a")).toBeVisible();
});

test("Back knows the first entry; the side buttons do nothing while a modal is open", async ({ page, fake, gallery }) => {
  void fake;
  await page.goto(`${gallery}/routes`);
  await expect(page.locator("#back")).toBeDisabled();
  await page.locator("#to-a").click();
  await page.locator("#to-b").click();
  await expect(page.locator("#screen")).toHaveText("screen b");
  await expect(page.locator("#back")).toBeEnabled();
  const side = (button: number) => page.evaluate((b) => window.dispatchEvent(new MouseEvent("mouseup", { button: b, cancelable: true })), button);

  await page.locator("#modal").click();
  await expect(page.locator("[aria-modal=true]")).toBeVisible();
  expect(await side(3)).toBe(false);
  await expect(page.locator("#screen")).toHaveText("screen b");
  await page.keyboard.press("Escape");
  await expect(page.locator("[aria-modal=true]")).toHaveCount(0);

  expect(await side(3)).toBe(false);
  await expect(page.locator("#screen")).toHaveText("screen a");
  await side(4);
  await expect(page.locator("#screen")).toHaveText("screen b");
  await expect(page.locator("[data-zuno=route-transition]")).toHaveCount(1);
});
