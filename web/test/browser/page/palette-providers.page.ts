// The command palette over the gallery's own providers: a provider that throws leaves its
// section out and the others shown, "Nothing matches." with no options, where Enter does nothing,
// and a click runs an option after the palette has closed.
import { expect, test } from "../fixtures";

const dialog = "[data-zuno=command-palette-dialog]";
const field = `${dialog} [data-zuno-part=input]`;
const group = (id: string) => `${dialog} [role=group][data-group=${id}]`;

test.beforeEach(async ({ page, fake, gallery }) => {
  void fake;
  await page.goto(`${gallery}/ui/palette`);
  await page.locator("#field").focus();
  await page.keyboard.press("Control+k");
  await expect(page.locator(field)).toBeFocused();
});

test("a provider that throws shows nothing and the others are still shown", async ({ page }) => {
  await page.locator(field).fill("s");
  await expect(page.locator(group("throws"))).toContainText("Song for s");
  await page.locator(field).fill("boom");
  await expect(page.locator(`${group("letters")} [data-zuno-part=option]`)).toHaveText(["Alpha", "Beta", "Gamma"]);
  await expect(page.locator(group("throws"))).toHaveCount(0);
});

test("with no options \"Nothing matches.\" shows and Enter does nothing", async ({ page }) => {
  await page.locator(field).fill("zzz");
  await expect(page.locator(dialog)).toContainText("Nothing matches.");
  await expect(page.locator(`${dialog} [data-zuno-part=option]`)).toHaveCount(0);
  await page.keyboard.press("Enter");
  await expect(page.locator(field)).toBeFocused();
  await expect(page.locator("#log li")).toHaveCount(0);
});

test("a click runs the option once the palette has closed, and focus goes back to the field it was opened from", async ({ page }) => {
  await page.locator(field).fill("gam");
  await page.locator(`${group("letters")} [data-zuno-part=option]`).click();
  await expect(page.getByRole("dialog", { name: "Command palette" })).toHaveCount(0);
  await expect(page.locator("#log li")).toHaveText(["ran Gamma"]);
  await expect(page.locator("#field")).toBeFocused();
});
