import { expect, settledBox, test } from "../fixtures";

test.beforeEach(async ({ page, fake, gallery }) => {
  void fake;
  await page.goto(`${gallery}/ui/controls`);
});

test("compound parts outside their parent fail with their message", async ({ page }) => {
  const rows: [string, string][] = [
    ["#outside-dialog", "Dialog parts must be inside <Dialog>."],
    ["#outside-dropdown", "DropdownMenu parts must be inside <DropdownMenu>."],
    ["#outside-menu", "Menu items must be inside a menu."],
    ["#outside-tabs", "Tabs compound components must be used within a <Tabs /> provider."],
    ["#outside-popover", "Popover parts must be inside <Popover>."],
  ];
  for (const [id, message] of rows) await expect(page.locator(id)).toHaveText(message);
});

test("a popover names its panel while open and gives focus back on Escape", async ({ page }) => {
  const trigger = page.locator("#popover-trigger");
  await expect(trigger).toHaveAttribute("aria-haspopup", "dialog");
  await expect(trigger).not.toHaveAttribute("aria-controls");
  await trigger.click();
  const panel = page.getByRole("dialog", { name: "Sleep timer" });
  await expect(panel).toHaveAttribute("data-zuno", "popover");
  await expect(trigger).toHaveAttribute("aria-controls", (await panel.getAttribute("id"))!);
  await expect(page.locator("#in-popover")).toBeFocused();
  expect((await settledBox(panel)).width).toBeGreaterThanOrEqual(192);
  await page.keyboard.press("Escape");
  await expect(panel).toHaveCount(0);
  await expect(trigger).toBeFocused();
  await expect(trigger).toHaveAttribute("aria-expanded", "false");
});

test("a switch toggles unless its click handler cancels", async ({ page }) => {
  await page.locator("#switch").click();
  await expect(page.locator("#switch")).toHaveAttribute("data-state", "checked");
  await page.locator("#locked-switch").click();
  await expect(page.locator("#locked-switch")).toHaveAttribute("data-state", "unchecked");
  await expect(page.locator("#log li")).toHaveText(["switch true"]);
});

test("a context menu shows a registered action's keys, leaves out empty groups and runs its item", async ({ page }) => {
  await page.locator("#context-target").click({ button: "right" });
  const menu = page.locator("[data-zuno=context-menu]");
  await expect(menu.getByRole("menuitem")).toHaveText(["MuteM", "Unbound"]);
  await expect(menu.locator("[data-zuno=menu-separator]")).toHaveCount(1);
  await menu.getByRole("menuitem", { name: "Mute" }).click();
  await expect(menu).toHaveCount(0);
  await expect(page.locator("#log li")).toHaveText(["mute"]);
});

test("the state wrapper: an error that is no IpcError is high, with the generic text and a retry", async ({ page }) => {
  const error = page.locator("#boundary-error [data-zuno=query-boundary]");
  await expect(error).toHaveAttribute("data-severity", "high");
  await expect(error.locator("[data-zuno-part=title]")).toHaveText("Something went wrong");
  await expect(error.locator("[data-zuno-part=message]")).toHaveText("An error occurred. Please try again.");
  await error.getByRole("button", { name: "Try again" }).click();
  await expect(page.locator("#boundary-empty")).toHaveText("No Records Found");
  await expect(page.locator("#log li")).toHaveText(["retry"]);
});

test("the browse bar flips the chosen sort and picks another", async ({ page }) => {
  const sorts = page.locator("[data-zuno=screen-browse-bar] [data-zuno-part=sorts]");
  await sorts.getByRole("button", { name: /Title/ }).click();
  await expect(sorts.getByRole("button", { name: /Title/ })).toHaveAttribute("title", "Descending");
  await sorts.getByRole("button", { name: "Year" }).click();
  await expect(page.locator("#log li")).toHaveText(["sort year"]);
});
