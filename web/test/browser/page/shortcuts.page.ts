import { expect, test } from "../fixtures";

test.beforeEach(async ({ page, fake, gallery }) => {
  void fake;
  await page.goto(`${gallery}/ui/shortcuts`);
});

interface Case {
  why: string;
  focus?: string;
  modal?: "plain" | "playback";
  keys: string[];
  ran: string[];
  check?: "field-has-space";
}

const cases: Case[] = [
  { why: "Space in a text field types a space", focus: "#field", keys: ["Space"], ran: [], check: "field-has-space" },
  { why: "Space on a focused button presses it", focus: "#press", keys: ["Space"], ran: ["button pressed"] },
  { why: "Space elsewhere runs the action", focus: "#plain-space", keys: ["Space"], ran: ["playback.toggle"] },
  { why: "a plain modal leaves only dialog actions", modal: "plain", focus: "#plain-space", keys: ["Space", "Control+b", "Control+Shift+N"], ran: ["view.close"] },
  {
    why: "a playback modal lets dialog actions and then playback app actions through, not Ctrl+B",
    modal: "playback",
    focus: "#plain-space",
    keys: ["Control+Shift+N", "m", "Control+b"],
    ran: ["view.close", "playback.mute"],
  },
  { why: "inside a list region the list action wins over the app action", focus: "#list", keys: ["l"], ran: ["list.like"] },
  { why: "outside it the app action runs", focus: "#plain-space", keys: ["l"], ran: ["playback.like"] },
  { why: "list actions fire only inside a list region", focus: "#plain-space", keys: ["Control+a"], ran: [] },
  { why: "keys without Ctrl or Alt inside a menu are ignored", focus: "#menu-region", keys: ["m", "Control+b"], ran: ["view.sidebar"] },
];

for (const row of cases) {
  test(`dispatch: ${row.why}`, async ({ page }) => {
    if (row.modal) await page.locator(`#modal-${row.modal}`).click();
    if (row.focus) await page.locator(row.focus).focus();
    for (const key of row.keys) await page.keyboard.press(key);
    await expect(page.locator("#log li")).toHaveText(row.ran);
    if (row.check === "field-has-space") await expect(page.locator("#field")).toHaveValue(" ");
  });
}

test("dispatch: an auto-repeated key fires only actions that allow repeats", async ({ page }) => {
  await page.locator("#plain-space").focus();
  await page.evaluate(() => {
    const press = (key: string, shiftKey: boolean) =>
      document.activeElement!.dispatchEvent(new KeyboardEvent("keydown", { key, shiftKey, repeat: true, bubbles: true, cancelable: true }));
    press("m", false);
    press("ArrowRight", true);
  });
  await expect(page.locator("#log li")).toHaveText(["playback.seek"]);
});

test("dispatch: a failing action is logged and its key still consumed", async ({ page }) => {
  const errors: string[] = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  await page.locator("#plain-space").focus();
  await page.keyboard.press("f");
  await expect(page.locator("#last-key")).toHaveText("f consumed");
  await expect.poll(() => errors.join("\n")).toContain("general.failing");
  await page.keyboard.press("x");
  await expect(page.locator("#last-key")).toHaveText("x left");
});

test("Shift+/ opens the overlay: app and list actions by group, unbound ones marked", async ({ page }) => {
  await page.locator("#unbind-mute").click();
  await page.locator("#plain-space").focus();
  await page.keyboard.press("Shift+Slash");
  const overlay = page.locator("[data-zuno=shortcuts-overlay]");
  await expect(overlay).toBeVisible();
  await expect(overlay.getByRole("heading", { level: 2 })).toHaveText("Keyboard shortcuts");
  await expect(overlay.locator("section h3")).toHaveText(["Playback", "Navigation", "View", "Selection", "General"]);
  await expect(overlay.locator("[data-action=view\\.close]")).toHaveCount(0);
  await expect(overlay.locator("[data-action=playback\\.mute]")).toContainText("No shortcut");
  await expect(overlay.locator("[data-action=navigation\\.home]")).toContainText("No shortcut");
  await expect(overlay.locator("[data-action=playback\\.seek] [data-zuno=kbd]")).toHaveText(["Shift", "→"]);
  await expect(overlay.locator("[data-action=app\\.shortcuts]")).toContainText("Show keyboard shortcuts");
  await page.keyboard.press("Escape");
  await expect(overlay).toHaveCount(0);
});
