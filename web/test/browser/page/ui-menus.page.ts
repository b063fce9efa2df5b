import { expect, pauseClock, test } from "../fixtures";

test.beforeEach(async ({ page, fake, gallery }) => {
  void fake;
  await pauseClock(page);
  await page.goto(`${gallery}/ui/menus`);
});

test("type-ahead walks the items starting with a letter, and a word finds its item", async ({ page }) => {
  await page.locator("#colours").click();
  const item = (name: string) => page.getByRole("menuitem", { name });
  await expect(item("Red")).toBeFocused();
  for (const name of ["Blue", "Black", "Brown", "Blue"]) {
    await page.keyboard.press("b");
    await expect(item(name)).toBeFocused();
  }
  await page.clock.runFor(600);
  await page.keyboard.press("b");
  await expect(item("Black")).toBeFocused();
  await page.keyboard.press("r");
  await expect(item("Brown")).toBeFocused();
  await page.clock.runFor(600);
  await page.keyboard.press("z");
  await expect(item("Brown")).toBeFocused();
});

test("a click on an item closes the menu, then runs the item", async ({ page }) => {
  await page.locator("#colours").click();
  await page.getByRole("menuitem", { name: "Black" }).click();
  await expect(page.locator("#log li")).toHaveText(["ran Black, menu closed"]);
  await expect(page.locator("#colours")).toBeFocused();
});

test("ArrowUp on the trigger opens the menu on its last item, ArrowDown on the first", async ({ page }) => {
  await page.locator("#colours").focus();
  await page.keyboard.press("ArrowUp");
  await expect(page.getByRole("menuitem", { name: "Brown" })).toBeFocused();
  await expect(page.locator("#colours")).toHaveAttribute("aria-expanded", "true");
  await page.keyboard.press("Escape");
  await expect(page.locator("#colours")).toBeFocused();
  await page.keyboard.press("ArrowDown");
  await expect(page.getByRole("menuitem", { name: "Red" })).toBeFocused();
  await page.keyboard.press("Tab");
  await expect(page.getByRole("menu")).toHaveCount(0);
});

test("a select reports a change only for a different value", async ({ page }) => {
  const select = page.locator("#colour-select");
  await expect(select).toHaveText("Green");
  await select.click();
  await expect(select).toHaveAttribute("data-state", "open");
  await expect(page.getByRole("option", { name: "Green" })).toBeFocused();
  await page.getByRole("option", { name: "Green" }).click();
  await expect(page.getByRole("listbox")).toHaveCount(0);
  await expect(select).toBeFocused();
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowDown");
  await expect(page.getByRole("option", { name: "Blue" })).toBeFocused();
  await page.keyboard.press("Enter");
  await expect(select).toHaveText("Blue");
  await expect(page.locator("#log li")).toHaveText(["changed blue"]);
});

test("an empty select shows No options and its placeholder", async ({ page }) => {
  const select = page.locator("#empty-select");
  await expect(select).toHaveText("Select…");
  await select.click();
  await expect(page.getByRole("listbox")).toHaveText("No options");
});

test("roving focus in the tab list selects the tab", async ({ page }) => {
  const tab = (name: string) => page.getByRole("tab", { name });
  await tab("One").focus();
  await page.keyboard.press("ArrowRight");
  await expect(tab("Two")).toBeFocused();
  await expect(tab("Two")).toHaveAttribute("data-state", "active");
  await expect(page.getByRole("tabpanel")).toHaveText("Panel two");
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("ArrowLeft");
  await expect(tab("Three")).toHaveAttribute("aria-selected", "true");
  await expect(tab("One")).toHaveAttribute("tabindex", "-1");
  await expect(page.locator("#log li")).toHaveText(["tab two", "tab one", "tab three"]);
});
