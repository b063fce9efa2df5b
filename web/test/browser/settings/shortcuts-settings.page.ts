// The Shortcuts tab on the product page against the fake core: listening for keys (a conflict
// keeps listening, Escape and Cancel end it, Ctrl+K reaches no palette), Reset all and its Undo,
// two quick captures on a slow core both stored, and the system-wide card with each answer of
// the system, its key rules and a session without system-wide keys.
import type { Page } from "@playwright/test";

import { expect, test, throttleCpu, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith, type SettingsGroups } from "../seeded-settings";
import { screenShows, settingsUrl } from "./settings-deep-link";

test.use({ seed: false });
test.describe.configure({ timeout: 90_000 });

const generalUpdates = async (fake: FakeCoreControl) =>
  (await fake.argsOf("update_settings"))
    .map((args) => args.update as { group: string; value: { shortcutBindings?: Record<string, string[]>; globalShortcuts?: Record<string, string> } })
    .filter((update) => update.group === "general")
    .map((update) => update.value);

const row = (page: Page, id: string) => page.locator(`[data-zuno-part=shortcut-row][data-action="${id}"]`);
const globalRow = (page: Page, id: string) => page.locator(`[data-zuno-part=global-row][data-action="${id}"]`);
const toasts = (page: Page) => page.locator("[data-zuno=toast]");

async function openTab(page: Page, fake: FakeCoreControl, product: string, changes: SettingsGroups = {}) {
  const settings = settingsWith(changes);
  await startWith(page, fake, settings);
  await fake.beforeLoad("setSettings", settings);
  await page.goto(settingsUrl(product, { section: "shortcuts" }));
  await expect(row(page, "playback.toggle")).toBeVisible(screenShows);
}

test.describe("the in-app editor", () => {
  test("a key another action uses keeps listening with the conflict; a free one is stored and announced", async ({ page, fake, product }) => {
    await openTab(page, fake, product);
    const mute = row(page, "playback.mute");
    await mute.getByRole("button", { name: "Change the shortcut for Mute / unmute" }).click();
    await expect(mute).toContainText("Press the new keys… (Esc cancels)");
    await expect(page.getByRole("status").filter({ hasText: "Waiting for the new keys." })).toHaveCount(1);
    // Shift alone does nothing; S is Toggle shuffle's.
    await page.keyboard.press("Shift");
    await page.keyboard.press("s");
    await expect(mute.locator("[data-zuno-part=shortcut-problem]")).toHaveText("Already used by “Toggle shuffle”. Pick another key or change that one first.");
    await expect(mute).toHaveAttribute("data-listening", "true");
    await page.keyboard.press("Control+Shift+U");
    await expect(mute).not.toHaveAttribute("data-listening", "true");
    await expect(mute.locator("[data-zuno-part=shortcut-problem]")).toHaveCount(0);
    await expect(mute.locator("[data-zuno=kbd]")).toHaveText(["Ctrl", "Shift", "U"]);
    await expect(page.getByRole("status").filter({ hasText: "Mute / unmute: Ctrl+Shift+U." })).toHaveCount(1);
    await expect.poll(async () => (await generalUpdates(fake)).at(-1)?.shortcutBindings).toEqual({ "playback.mute": ["Ctrl+Shift+U"] });
  });

  test("while listening Ctrl+K opens no palette; Escape ends it and Cancel works from the keyboard", async ({ page, fake, product }) => {
    await openTab(page, fake, product);
    const shuffle = row(page, "playback.shuffle");
    await shuffle.getByRole("button", { name: "Change the shortcut for Toggle shuffle" }).click();
    await page.keyboard.press("Control+k");
    await expect(page.getByRole("dialog", { name: "Command palette" })).toHaveCount(0);
    // Ctrl+K is the palette's own key: refused, and the listening goes on.
    await expect(shuffle.locator("[data-zuno-part=shortcut-problem]")).toContainText("Already used by");
    await page.keyboard.press("Escape");
    await expect(shuffle).not.toHaveAttribute("data-listening", "true");
    await expect(shuffle.locator("[data-zuno-part=shortcut-problem]")).toHaveCount(0);

    const cancel = shuffle.getByRole("button", { name: "Cancel changing the shortcut for Toggle shuffle" });
    await shuffle.getByRole("button", { name: "Change the shortcut for Toggle shuffle" }).click();
    await expect(cancel).toBeFocused();
    await page.keyboard.press("Enter");
    await expect(shuffle).not.toHaveAttribute("data-listening", "true");
    expect(await generalUpdates(fake)).toEqual([]);
  });

  test("Reset refuses while the default is used elsewhere; Reset all, then Undo, brings every override back", async ({ page, fake, product }) => {
    const overrides = { "playback.shuffle": ["Ctrl+Shift+S"], "playback.repeat": ["S"], "playback.mute": [] };
    await openTab(page, fake, product, { general: { shortcutBindings: overrides } });
    const shuffle = row(page, "playback.shuffle");
    await shuffle.getByRole("button", { name: "Reset the shortcut of Toggle shuffle to its default" }).click();
    await expect(shuffle.locator("[data-zuno-part=shortcut-problem]")).toHaveText("Its default key is now used by “Change repeat mode”. Change that one first.");
    expect(await generalUpdates(fake)).toEqual([]);
    await expect(row(page, "playback.mute")).toContainText("No shortcut");

    await page.getByRole("button", { name: "Reset all to defaults" }).click();
    await expect.poll(async () => (await generalUpdates(fake)).at(-1)?.shortcutBindings).toEqual({});
    await expect(page.getByRole("button", { name: "Reset all to defaults" })).toBeDisabled();
    const toast = toasts(page).filter({ hasText: "Shortcuts are back to their defaults." });
    await toast.getByRole("button", { name: "Undo" }).click();
    await expect.poll(async () => (await generalUpdates(fake)).at(-1)?.shortcutBindings).toEqual(overrides);
    await expect(row(page, "playback.mute")).toContainText("No shortcut");
  });

  test("two captures 50 ms apart on a core two seconds late and a slow CPU are both stored", async ({ page, fake, product }) => {
    await openTab(page, fake, product);
    await fake.slow("update_settings", 2000);
    const unthrottle = await throttleCpu(page, 6);
    await row(page, "playback.mute").getByRole("button", { name: /^Change the shortcut/ }).click();
    await page.keyboard.press("Control+Shift+1");
    await page.waitForTimeout(50);
    await row(page, "playback.repeat").getByRole("button", { name: /^Change the shortcut/ }).click();
    await page.keyboard.press("Control+Shift+2");
    await unthrottle();
    await expect
      .poll(async () => Object.keys((await generalUpdates(fake)).at(-1)?.shortcutBindings ?? {}).sort(), { timeout: 15_000 })
      .toEqual(["playback.mute", "playback.repeat"]);
  });
});

test.describe("the system-wide card", () => {
  test("A alone asks for a modifier, F5 alone is taken, a key of another action is refused; the system's answers show", async ({ page, fake, product }) => {
    await fake.beforeLoad("setOnlineAccess", { globalFailures: { "playback.next": "unavailable", "playback.previous": "invalid", "window.toggle": "unsupported" } });
    await openTab(page, fake, product, {
      general: { globalShortcuts: { "playback.next": "Ctrl+Alt+N", "playback.previous": "Ctrl+Alt+B", "window.toggle": "Super+Z", "library.like_current": "Ctrl+Alt+L" } },
    });
    const status = (id: string) => globalRow(page, id).locator("[data-zuno-part=global-status]");
    await expect(status("playback.next")).toHaveText("Another program (or the system) already uses this key. Pick another.");
    await expect(status("playback.previous")).toHaveText("The system does not understand this key combination.");
    await expect(status("window.toggle")).toHaveText("This session cannot give Zuno system-wide keys.");
    await expect(status("library.like_current")).toHaveText("Active.");
    await expect(status("playback.toggle")).toHaveCount(0);

    const toggle = globalRow(page, "playback.toggle");
    await expect(toggle).toContainText("Off");
    await toggle.getByRole("button", { name: "Set a key for Play or pause (system-wide)" }).click();
    await page.keyboard.press("a");
    await expect(toggle.locator("[data-zuno-part=shortcut-problem]")).toHaveText("Add Ctrl, Alt or Super to the key (a lone media or function key also works).");
    await page.keyboard.press("Control+Alt+n");
    await expect(toggle.locator("[data-zuno-part=shortcut-problem]")).toHaveText("Already used for “Next track” here.");
    await page.keyboard.press("F5");
    await expect(toggle.locator("[data-zuno=kbd]")).toHaveText(["F5"]);
    await expect(status("playback.toggle")).toHaveText("Active.");
    await expect.poll(async () => (await generalUpdates(fake)).at(-1)?.globalShortcuts?.["playback.toggle"]).toBe("F5");

    await toggle.getByRole("button", { name: "Turn off the system-wide key of Play or pause" }).click();
    await expect(toggle).toContainText("Off");
    await expect.poll(async () => Object.keys((await generalUpdates(fake)).at(-1)?.globalShortcuts ?? {})).not.toContain("playback.toggle");
  });

  test("a session without system-wide keys shows only the note", async ({ page, fake, product }) => {
    await fake.beforeLoad("setOnlineAccess", { globalSupported: false });
    await openTab(page, fake, product);
    const card = page.locator("#setting-global_shortcuts");
    await expect(card).toContainText("Your system (Wayland) does not let apps recognise keys");
    await expect(card.locator("[data-zuno=global-shortcut-list]")).toHaveCount(0);
    await expect(card.getByRole("button")).toHaveCount(0);
  });

  test("a status without the supported flag counts as supported", async ({ page, fake, product }) => {
    await fake.beforeLoad("setOnlineAccess", { globalSupported: undefined });
    await openTab(page, fake, product);
    await expect(page.locator("#setting-global_shortcuts [data-zuno=global-shortcut-list] [data-zuno-part=global-row]")).toHaveCount(5);
  });
});
