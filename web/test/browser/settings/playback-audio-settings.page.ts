// The Playback and Audio tabs against the fake core: the shuffle cards through the player store,
// the transition cards' two keys, a refused save and its rollback, the device list redrawn by the
// core's event, the equaliser's refusal when every custom slot holds a curve, the deep link to
// the equaliser, and quick key presses on a slow core and a slow CPU that all reach the store.
import type { Page } from "@playwright/test";

import { expect, test, throttleCpu, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith, type SettingsGroups } from "../seeded-settings";
import { expectDeepLinkedSection, openOnClock, screenShows, settingsUrl } from "./settings-deep-link";

// Page loads on a loaded machine, and one test whose core answers two seconds late.
test.describe.configure({ timeout: 90_000 });
test.use({ seed: false });

type Group = Record<string, unknown>;

const updates = async (fake: FakeCoreControl, group: string) =>
  (await fake.argsOf("update_settings")).map((args) => args.update as { group: string; value: Group }).filter((update) => update.group === group).map((update) => update.value);

const lastUpdate = async (fake: FakeCoreControl, group: string) => (await updates(fake, group)).at(-1);

const toasts = (page: Page) => page.locator("[data-zuno=toast]");

async function openTab(page: Page, fake: FakeCoreControl, product: string, tab: "playback" | "audio", changes: SettingsGroups = {}) {
  await startWith(page, fake, settingsWith(changes));
  await page.goto(settingsUrl(product, { section: tab }));
  await expect(page.locator(`#setting-${tab === "playback" ? "history" : "equalizer"}`)).toBeVisible(screenShows);
}

const flat = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0];

test.describe("the Playback tab", () => {
  test("a shuffle card sets the mode; a refused one returns to the previous mode with the generic text", async ({ page, fake, product }) => {
    await openTab(page, fake, product, "playback");
    const section = page.locator("#setting-shuffle");
    const currentTitle = section.locator("[aria-live=polite] p").first();
    await expect(currentTitle).toHaveText("Standard Shuffle");
    await expect(section.getByRole("button")).toHaveText([/Personal Essence/, /Deep Rescue/, /Time Machine/]);

    await section.getByRole("button", { name: /Personal Essence/ }).click();
    await expect.poll(() => fake.argsOf("set_shuffle_mode")).toEqual([{ mode: "favorites" }]);
    await expect(section.getByRole("button")).toHaveText([/Standard Shuffle/, /Deep Rescue/, /Time Machine/]);
    await expect(currentTitle).toHaveText("Personal Essence");

    await fake.reject("set_shuffle_mode", "the engine said no");
    await section.getByRole("button", { name: /Deep Rescue/ }).click();
    await expect(toasts(page).filter({ hasText: "An error occurred. Please try again." })).toHaveCount(1);
    await expect(currentTitle).toHaveText("Personal Essence");
  });

  test("the transition cards write both keys: Crossfade to Off turns gapless off, Gapless turns the fade off", async ({ page, fake, product }) => {
    await openTab(page, fake, product, "playback", { playback: { fadeEnabled: true, gaplessEnabled: true } });
    const section = page.locator("#setting-transitions");
    await expect(section.getByRole("radio", { name: "Crossfade" })).toBeChecked();

    await section.getByText("Off", { exact: true }).click();
    await expect.poll(() => lastUpdate(fake, "playback")).toMatchObject({ fadeEnabled: false, gaplessEnabled: false });
    await expect(section.getByRole("radio", { name: "Off" })).toBeChecked();

    await section.getByText("Gapless", { exact: true }).click();
    await expect.poll(() => lastUpdate(fake, "playback")).toMatchObject({ fadeEnabled: false, gaplessEnabled: true });
    // Collapsed, the fade panel is inert: Tab from the checked card passes it by.
    await section.getByRole("radio", { name: "Gapless" }).focus();
    await page.keyboard.press("Tab");
    await expect(page.locator("[data-zuno=resume-on-start-select]")).toBeFocused();
  });

  const failedSaves = [
    {
      what: "the private session switch shows its section's text",
      text: "Couldn't save this setting.",
      change: (page: Page) => page.locator("[data-zuno=private-session-switch]").click(),
      stored: (page: Page) => expect(page.locator("[data-zuno=private-session-switch]")).toHaveAttribute("aria-checked", "false"),
    },
    {
      what: "a transition card shows the generic text",
      text: "An error occurred. Please try again.",
      change: (page: Page) => page.locator("#setting-transitions").getByText("Off", { exact: true }).click(),
      stored: (page: Page) => expect(page.locator("#setting-transitions").getByRole("radio", { name: "Gapless" })).toBeChecked(),
    },
  ];
  for (const { what, text, change, stored } of failedSaves) {
    test(`a failed save: ${what} and the stored value again`, async ({ page, fake, product }) => {
      await openTab(page, fake, product, "playback");
      // A refusal without a code: the transitions read it as the generic text.
      await fake.reject("update_settings", "the disk is full");
      await change(page);
      await expect(toasts(page).filter({ hasText: text })).toHaveCount(1);
      await stored(page);
    });
  }

  test("a fade length moved by keyboard and a card chosen 10 ms later keep both keys", async ({ page, fake, product }) => {
    // A stored length of 0 shows the 3 s fallback, which the keys then move from.
    await openTab(page, fake, product, "playback", { playback: { fadeEnabled: true, gaplessEnabled: true, fadeDurationMs: 0 } });
    const section = page.locator("#setting-transitions");
    const slider = section.getByRole("slider", { name: "Duration" });
    await expect(slider).toHaveAttribute("aria-valuenow", "3000");
    await slider.focus();
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("ArrowUp");
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 10)));
    await section.getByText("Gapless", { exact: true }).click();
    await expect.poll(() => lastUpdate(fake, "playback")).toMatchObject({ fadeEnabled: false, gaplessEnabled: true, fadeDurationMs: 4000 });
    // Nothing older arrives later to undo either key.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 400)));
    expect(await lastUpdate(fake, "playback")).toMatchObject({ fadeEnabled: false, fadeDurationMs: 4000 });
  });

  test("a fade length still waiting when the tab goes away is saved then, not dropped", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({ playback: { fadeEnabled: true, gaplessEnabled: true, fadeDurationMs: 2500 } }));
    // On a paused clock the 300 ms wait never runs out: only leaving the tab can send the length.
    await openOnClock(page, settingsUrl(product, { section: "playback" }));
    const slider = page.locator("#setting-transitions").getByRole("slider", { name: "Duration" });
    await expect(slider).toBeVisible();
    await slider.press("PageUp");
    await page.locator("[data-zuno=settings] [role=tab]", { hasText: "General" }).click();
    await expect(page.locator("#setting-language")).toBeVisible();
    await expect.poll(() => lastUpdate(fake, "playback")).toMatchObject({ fadeDurationMs: 7500, fadeEnabled: true });
    expect(await updates(fake, "playback")).toHaveLength(1);
  });

  test("the sleep fade reads in seconds, Off at zero, and is saved when let go", async ({ page, fake, product }) => {
    await openTab(page, fake, product, "playback");
    const slider = page.locator("[data-zuno=sleep-fade-slider]");
    await expect(slider).toHaveAttribute("aria-valuetext", "30 seconds");
    await slider.press("Home");
    await expect(slider).toHaveAttribute("aria-valuetext", "Off");
    await expect.poll(async () => (await lastUpdate(fake, "playback"))?.sleepFadeMs).toBe(0);
    await slider.press("End");
    await expect(slider).toHaveAttribute("aria-valuetext", "120 seconds");
    await expect.poll(async () => (await lastUpdate(fake, "playback"))?.sleepFadeMs).toBe(120_000);
  });

  test("twenty ArrowUp presses on the fade length, on a slow core and CPU, all reach the store", async ({ page, fake, product }) => {
    await openTab(page, fake, product, "playback", { playback: { fadeEnabled: true, gaplessEnabled: true, fadeDurationMs: 1000 } });
    await fake.slow("update_settings", 2000);
    const slider = page.locator("#setting-transitions").getByRole("slider", { name: "Duration" });
    await slider.focus();
    const unthrottle = await throttleCpu(page, 6);
    for (let press = 0; press < 20; press++) await page.keyboard.press("ArrowUp", { delay: 0 });
    await unthrottle();
    await expect(slider).toHaveAttribute("aria-valuenow", "11000");
    await expect.poll(() => lastUpdate(fake, "playback"), { timeout: 15_000 }).toMatchObject({ fadeDurationMs: 11_000 });
  });
});

test.describe("the Audio tab", () => {
  test("the device list: an unplugged stored device, a device called __default, the core's event redraws it", async ({ page, fake, product }) => {
    await openTab(page, fake, product, "audio", { audio: { outputDevice: "USB DAC" } });
    const select = page.locator("[data-zuno=output-device-select]");
    await expect(select).toBeEnabled();
    await expect(select).toHaveText("USB DAC (not connected)");
    await select.click();
    await expect(page.locator("[data-zuno=select-option]")).toHaveText(["System default", "Built-in Audio (system default)", "USB DAC (not connected)"]);
    await page.keyboard.press("Escape");

    await fake.setOutputDevices([
      { name: "Built-in Audio", isDefault: false },
      { name: "USB DAC", isDefault: true },
      { name: "__default", isDefault: false },
    ]);
    await expect(select).toHaveText("USB DAC (system default)");
    await select.click();
    await expect(page.locator("[data-zuno=select-option]")).toHaveText(["System default", "Built-in Audio", "USB DAC (system default)", "__default"]);
    await page.locator("[data-zuno=select-option]", { hasText: /^__default$/ }).click();
    await expect.poll(async () => (await lastUpdate(fake, "audio"))?.outputDevice).toBe("__default");
    await expect(select).toHaveText("__default");

    await select.click();
    await page.getByRole("option", { name: "System default", exact: true }).click();
    await expect.poll(async () => (await lastUpdate(fake, "audio"))?.outputDevice).toBeNull();
  });

  test("a list that cannot be read keeps System default and the stored device, and Try again reads it", async ({ page, fake, product }) => {
    await fake.beforeLoad("reject", "list_output_devices", "no engine");
    await openTab(page, fake, product, "audio", { audio: { outputDevice: "USB DAC" } });
    const section = page.locator("#setting-output_device");
    await expect(section.getByRole("alert")).toContainText("Couldn't read the list of output devices.");
    await page.locator("[data-zuno=output-device-select]").click();
    await expect(page.locator("[data-zuno=select-option]")).toHaveText(["System default", "USB DAC (not connected)"]);
    await page.keyboard.press("Escape");
    await fake.restore("list_output_devices");
    await section.getByRole("button", { name: "Try again" }).click();
    await expect(section.getByRole("alert")).toHaveCount(0);
    await page.locator("[data-zuno=output-device-select]").click();
    await expect(page.locator("[data-zuno=select-option]")).toHaveText(["System default", "Built-in Audio (system default)", "USB DAC (not connected)"]);
  });

  test("ReplayGain's sliders are disabled while levelling is off and keep their values", async ({ page, fake, product }) => {
    await openTab(page, fake, product, "audio", { audio: { replayGainMode: "off", preampDb: 1.5, fallbackGainDb: -3 } });
    const preamp = page.locator("[data-zuno=replay-gain-preamp]");
    await expect(preamp).toHaveAttribute("aria-disabled", "true");
    await expect(preamp).toHaveAttribute("aria-valuetext", "+1.5 dB");
    await expect(page.locator("[data-zuno=replay-gain-fallback]")).toHaveAttribute("aria-valuetext", "-3 dB");
    await page.locator("[data-zuno=replay-gain-select]").click();
    await page.getByRole("option", { name: "Album" }).click();
    await expect(page.locator("#setting-replay_gain")).toContainText("Every track of an album gets the album's gain");
    await expect(preamp).not.toHaveAttribute("aria-disabled");
    await preamp.focus();
    await page.keyboard.press("PageUp");
    await expect.poll(async () => (await lastUpdate(fake, "audio"))?.preampDb).toBe(4.5);
  });

  test("with every custom slot holding a curve, moving a band of a built-in preset only says so", async ({ page, fake, product }) => {
    const custom = [1, 2, 3].map((gain) => [gain, 0, 0, 0, 0, 0, 0, 0, 0, 0]);
    await openTab(page, fake, product, "audio", { audio: { eqPreset: "vocal", eqCustom: custom } });
    const band = page.locator("[data-zuno=equalizer-band]").first();
    await expect(band).toHaveAttribute("aria-valuetext", "-2 dB");
    await band.focus();
    await page.keyboard.press("ArrowUp");
    await expect(toasts(page).filter({ hasText: "All three custom slots hold a curve." })).toHaveCount(1);
    await expect(band).toHaveAttribute("aria-valuetext", "-2 dB");
    expect(await updates(fake, "audio")).toEqual([]);

    // Choosing a slot makes it editable; choosing a preset saves only the preset.
    await page.locator("[data-zuno=equalizer-preset-select]").click();
    await page.getByRole("option", { name: "Custom 2" }).click();
    await expect.poll(() => lastUpdate(fake, "audio")).toMatchObject({ eqPreset: "custom2", eqCustom: custom, eqEnabled: false });
    await band.press("ArrowUp");
    await expect.poll(() => lastUpdate(fake, "audio")).toMatchObject({ eqPreset: "custom2", eqCustom: [custom[0], [2.5, ...flat.slice(1)], custom[2]], eqEnabled: true });
  });

  test("a band dragged by the pointer shows each place while held, and keeps the last one through late answers", async ({ page, fake, product }) => {
    await openTab(page, fake, product, "audio");
    const band = page.getByRole("slider", { name: "62 Hz gain" });
    const shown = band.locator("xpath=..").locator("span").first();
    await band.scrollIntoViewIfNeeded();
    const box = (await band.boundingBox())!;
    const y = box.y + box.height / 2;
    await fake.hold("update_settings");
    await page.mouse.move(box.x + box.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width + 20, y, { steps: 12 });
    await expect(band).toHaveAttribute("aria-valuenow", "12");
    await expect(band).toHaveAttribute("aria-valuetext", "+12 dB");
    await expect(shown).toHaveText("+12 dB");
    await page.mouse.move(box.x + box.width * 0.75, y, { steps: 12 });
    await expect(band).toHaveAttribute("aria-valuetext", "+6 dB");
    await expect(shown).toHaveText("+6 dB");
    await page.mouse.up();
    // Every save waits for its answer; the release's is the last, with the last place.
    const held = await updates(fake, "audio");
    expect(held.length).toBeGreaterThan(1);
    expect(held.at(-1)).toMatchObject({ eqPreset: "custom1", eqEnabled: true });
    expect((held.at(-1)!.eqCustom as number[][])[0]).toEqual([0, 6, 0, 0, 0, 0, 0, 0, 0, 0]);
    await fake.release("update_settings");
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
    await expect(band).toHaveAttribute("aria-valuetext", "+6 dB");
    await expect(shown).toHaveText("+6 dB");
    await expect(page.getByRole("slider", { name: "31 Hz gain" })).toHaveAttribute("aria-valuetext", "0 dB");
  });

  test("twenty ArrowUp presses on 62 Hz, on a core two seconds late and a slow CPU, end on +10 dB in the page and the store", async ({ page, fake, product }) => {
    await openTab(page, fake, product, "audio");
    await fake.slow("update_settings", 2000);
    const band = page.getByRole("slider", { name: "62 Hz gain" });
    await band.focus();
    const unthrottle = await throttleCpu(page, 6);
    for (let press = 0; press < 20; press++) await page.keyboard.press("ArrowUp", { delay: 0 });
    await unthrottle();
    await expect(band).toHaveAttribute("aria-valuetext", "+10 dB");
    await expect.poll(async () => ((await lastUpdate(fake, "audio"))?.eqCustom as number[][] | undefined)?.[0], { timeout: 15_000 }).toEqual([0, 10, 0, 0, 0, 0, 0, 0, 0, 0]);
    // Once every late answer is in, the page still shows the last step.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 2500)));
    await expect(band).toHaveAttribute("aria-valuetext", "+10 dB");
    expect(await lastUpdate(fake, "audio")).toMatchObject({ eqPreset: "custom1", eqEnabled: true });
  });
});

test("a link with section=audio and setting=equalizer scrolls to the equaliser and highlights it", async ({ page, fake, product }) => {
  await startWith(page, fake, settingsWith({}));
  await page.setViewportSize({ width: 1200, height: 600 });
  await openOnClock(page, settingsUrl(product, { section: "audio", setting: "equalizer" }));
  await expectDeepLinkedSection(page, page.locator("#setting-equalizer"));
});
