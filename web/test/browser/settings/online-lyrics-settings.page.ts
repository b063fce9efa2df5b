// The Online and Lyrics tabs on the product page against the fake core: internet access switched
// on only through the core's confirmation (waiting line, a quiet "no", a "yes"), the features
// and background disabled while it is off, quick feature flips on a slow core, the cache and its
// clearing, and the lyrics timing beyond the slider's range.
import type { Page } from "@playwright/test";

import { expect, test, throttleCpu, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith, type SettingsGroups } from "../seeded-settings";
import { screenShows, settingsUrl } from "./settings-deep-link";

test.use({ seed: false });
test.describe.configure({ timeout: 90_000 });

type Group = Record<string, unknown>;

const onlineUpdates = async (fake: FakeCoreControl) =>
  (await fake.argsOf("update_settings")).map((args) => args.update as { group: string; value: Group }).filter((update) => update.group === "online").map((update) => update.value);

const toasts = (page: Page) => page.locator("[data-zuno=toast]");
const masterSwitch = "[data-zuno=online-switch]";
const stateLine = "[data-zuno=online-state]";
const feature = (key: string) => `[data-zuno=online-feature-switch][data-feature=${key}]`;

async function openTab(page: Page, fake: FakeCoreControl, product: string, tab: "online" | "lyrics", changes: SettingsGroups = {}) {
  const settings = settingsWith(changes);
  await startWith(page, fake, settings);
  // The core's own settings follow the confirmations and the saves.
  await fake.beforeLoad("setSettings", settings);
  await page.goto(settingsUrl(product, { section: tab }));
  await expect(page.locator(`#setting-${tab === "online" ? "online_cache" : "lyrics"}`)).toBeVisible(screenShows);
}

test.describe("internet access", () => {
  test("switching on waits for the answer: a no leaves it off without a word, a yes enables the features", async ({ page, fake, product }) => {
    await openTab(page, fake, product, "online", { online: { enabled: false, lyrics: false, covers: false, artistInfo: false, tagMatching: false } });
    await expect(page.locator(stateLine)).toHaveAttribute("data-state", "off");
    await expect(page.locator("[data-zuno=online-feature-switch]")).toHaveCount(4);
    for (const key of ["lyrics", "covers", "artistInfo", "tagMatching"]) await expect(page.locator(feature(key))).toBeDisabled();
    await expect(page.locator("[data-zuno=online-background-switch]")).toBeDisabled();

    await fake.answerOnlineConsent([false, true], 1500);
    await page.locator(masterSwitch).click();
    await expect(page.locator(stateLine)).toHaveText("Waiting for your answer in the confirmation window…");
    // A second click while the window is open asks nothing more.
    await page.locator(masterSwitch).click();
    await expect(page.locator(stateLine)).toHaveAttribute("data-state", "off", { timeout: 10_000 });
    await expect(page.locator(masterSwitch)).toHaveAttribute("aria-checked", "false");
    await expect(toasts(page)).toHaveCount(0);
    expect(await fake.argsOf("online_enable")).toHaveLength(1);

    await page.locator(masterSwitch).click();
    await expect(page.locator(stateLine)).toHaveAttribute("data-state", "waiting");
    await expect(page.locator(stateLine)).toHaveText("Online services are on, but no feature is selected yet.", { timeout: 10_000 });
    await expect(page.locator(masterSwitch)).toHaveAttribute("aria-checked", "true");
    await expect(page.locator(feature("lyrics"))).toBeEnabled();
    // The page itself never writes the switch on.
    expect((await onlineUpdates(fake)).filter((value) => value.enabled === true)).toEqual([]);

    await page.locator(feature("lyrics")).click();
    await expect(page.locator(stateLine)).toHaveAttribute("data-state", "on");
    await expect.poll(async () => (await onlineUpdates(fake)).at(-1)).toMatchObject({ enabled: true, lyrics: true });
  });

  test("a failed call keeps the switch off and says so; the status's offline flag shows", async ({ page, fake, product }) => {
    await fake.beforeLoad("setOnlineAccess", { offline: true });
    await openTab(page, fake, product, "online", { online: { enabled: false } });
    await fake.reject("online_enable", { code: "IPC_INTERNAL", message: "the dialog could not open", severity: "high" });
    await page.locator(masterSwitch).click();
    await expect(toasts(page).filter({ hasText: "Couldn't save this setting." })).toHaveCount(1);
    await expect(page.locator(masterSwitch)).toHaveAttribute("aria-checked", "false");

    await fake.restore("online_enable");
    await fake.answerOnlineConsent([true]);
    await page.locator(masterSwitch).click();
    await expect(page.locator(stateLine)).toHaveText("No connection right now. Zuno will try again later.");
  });

  test("Accept confident matches waits for Tag matching, and background lookups ask too", async ({ page, fake, product }) => {
    await openTab(page, fake, product, "online", { online: { enabled: true, tagMatching: false, background: false } });
    const autoAccept = page.locator("[data-zuno=online-auto-accept-switch]");
    await expect(autoAccept).toBeDisabled();
    await page.locator(feature("tagMatching")).click();
    await expect(autoAccept).toBeEnabled();

    const idle = page.locator("[data-zuno=online-background-idle-switch]");
    await expect(idle).toBeDisabled();
    await fake.answerOnlineConsent([true]);
    await page.locator("[data-zuno=online-background-switch]").click();
    await expect(page.locator("[data-zuno=online-background-switch]")).toHaveAttribute("aria-checked", "true");
    await expect(idle).toBeEnabled();
    expect(await fake.argsOf("online_enable_background")).toHaveLength(1);
    expect((await onlineUpdates(fake)).filter((value) => value.background === true && value.tagMatching !== true)).toEqual([]);
  });

  test("two feature switches flipped 10 ms apart on a slow core and CPU both stick", async ({ page, fake, product }) => {
    await openTab(page, fake, product, "online", { online: { enabled: true, lyrics: false, covers: false } });
    await fake.slow("update_settings", 2000);
    const unthrottle = await throttleCpu(page, 6);
    await page.locator(feature("lyrics")).click();
    await page.waitForTimeout(10);
    await page.locator(feature("covers")).click();
    await unthrottle();
    await expect(page.locator(feature("lyrics"))).toHaveAttribute("aria-checked", "true");
    await expect(page.locator(feature("covers"))).toHaveAttribute("aria-checked", "true");
    await expect.poll(async () => (await onlineUpdates(fake)).at(-1), { timeout: 15_000 }).toMatchObject({ lyrics: true, covers: true });
  });
});

test.describe("the online cache", () => {
  test("clearing it toasts the count and focuses the size text; at 0 the button is disabled", async ({ page, fake, product }) => {
    await fake.beforeLoad("setOnlineAccess", { cacheEntries: 1234, cacheBytes: 1_500_000 });
    await openTab(page, fake, product, "online");
    const size = page.locator("[data-zuno=online-cache-size]");
    await expect(size).toHaveText("1,234 saved answers, 1.5 MB");
    await page.locator("[data-zuno=online-cache-clear]").click();
    await expect(toasts(page).filter({ hasText: "Removed 1234 saved answers." })).toHaveCount(1);
    await expect(size).toHaveText("Nothing saved yet");
    await expect(size).toBeFocused();
    await expect(page.locator("[data-zuno=online-cache-clear]")).toBeDisabled();
  });

  test("a status that fails says the size is unknown", async ({ page, fake, product }) => {
    await fake.beforeLoad("reject", "online_status", "the cache could not be read");
    await openTab(page, fake, product, "online");
    await expect(page.locator("[data-zuno=online-cache-size]")).toHaveText("Couldn't read the size of the online cache.");
  });
});

test.describe("the Lyrics tab", () => {
  test("a stored -5,000 ms puts the slider at its left end and reads -5.00s; Reset saves 0", async ({ page, fake, product }) => {
    await openTab(page, fake, product, "lyrics", { lyrics: { globalOffsetMs: -5000 } });
    const slider = page.locator("[data-zuno=lyrics-offset-slider] [role=slider], [data-zuno=lyrics-offset-slider][role=slider]").first();
    await expect(slider).toHaveAttribute("aria-valuenow", "-2000");
    await expect(page.locator("[data-zuno=lyrics-offset-value]")).toHaveText("-5.00s");
    await page.locator("#setting-lyrics").getByRole("button", { name: "Reset" }).click();
    await expect(page.locator("[data-zuno=lyrics-offset-value]")).toHaveText("0.00s");
    await expect(page.locator("#setting-lyrics").getByRole("button", { name: "Reset" })).toBeDisabled();
  });
});
