// The user's shortcut overrides follow the settings, through the settings event and its refetch.
import { loadContract } from "../../contract";
import { expect, test } from "../fixtures";

test("a settings change of general.shortcutBindings rebinds the action for the next key press", async ({ page, fake, gallery }) => {
  await page.goto(`${gallery}/start/overrides`);
  await expect(page.locator("#log")).toBeAttached();
  await page.keyboard.press("m");
  await expect(page.locator("#log li")).toHaveText(["mute"]);
  const settings = loadContract().settings as Record<string, Record<string, unknown>>;
  await fake.reply("get_settings", { ...settings, general: { ...settings.general, shortcutBindings: { "playback.mute": ["K"] } } });
  await fake.emit("settings:changed", { group: "general" });
  await expect.poll(async () => (await fake.calls()).filter((c) => c.command === "get_settings").length).toBeGreaterThanOrEqual(1);
  await expect(async () => {
    await page.keyboard.press("k");
    await expect(page.locator("#log li")).toHaveText(["mute", "mute"], { timeout: 200 });
  }).toPass();
  await page.keyboard.press("m");
  await expect(page.locator("#log li")).toHaveCount(2);
});
