// The rest of the Appearance tab against the fake core: a move in the arranged sidebar list and
// where the focus goes, the layout reset and its Undo, the power saver over the frame rate, an
// unknown place style, the background picture's dialog with its three answers, a failed fonts
// save, and quick moves on a slow core and a slow CPU that all reach the last write.
import type { Page } from "@playwright/test";

import { expect, test, throttleCpu, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith, type SettingsGroups } from "../seeded-settings";
import { screenShows, settingsUrl } from "./settings-deep-link";

// Page loads on a loaded machine, and one test whose core answers two seconds late.
test.describe.configure({ timeout: 90_000 });
test.use({ seed: false });

type Group = Record<string, unknown>;

const lastUpdate = async (fake: FakeCoreControl, group: string) =>
  (await fake.argsOf("update_settings"))
    .map((args) => args.update as { group: string; value: Group })
    .filter((update) => update.group === group)
    .map((update) => update.value)
    .at(-1);

const toasts = (page: Page) => page.locator("[data-zuno=toast]");
const sidebarList = (page: Page) => page.locator("#setting-layout [data-zuno=arrange-list]").first();
const entryIds = (page: Page) => sidebarList(page).locator("[data-zuno-part=entry]").evaluateAll((entries) => entries.map((entry) => entry.getAttribute("data-entry")));
const sidebarAnnouncement = (page: Page) => page.locator("#setting-layout [role=status]").first();
const moveButton = (page: Page, id: string, dir: "up" | "down") => sidebarList(page).locator(`button[data-entry="${id}"][data-dir="${dir}"]`);

async function openAppearance(page: Page, fake: FakeCoreControl, product: string, changes: SettingsGroups = {}, local: Record<string, unknown> = {}) {
  await startWith(page, fake, settingsWith(changes));
  if (Object.keys(local).length > 0) {
    await page.addInitScript((entries) => {
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, JSON.stringify(value));
    }, local);
  }
  await page.goto(settingsUrl(product, { section: "appearance" }));
  await expect(page.locator("#setting-background")).toBeVisible(screenShows);
}

async function choose(page: Page, select: ReturnType<Page["locator"]>, option: string) {
  await select.click();
  await page.getByRole("option", { name: option, exact: true }).click();
}

test("a move keeps the focus on the moved entry's button, announces the position, and goes to the other button at the top", async ({ page, fake, product }) => {
  await openAppearance(page, fake, product);
  await moveButton(page, "albums", "up").click();
  await expect.poll(() => entryIds(page)).toEqual(["home", "albums", "tracks", "artists", "genres", "years", "folders", "playlists", "liked", "history", "time-machine", "health"]);
  await expect(moveButton(page, "albums", "up")).toBeFocused();
  await expect(sidebarAnnouncement(page)).toHaveText("Albums moved to position 2 of 12");
  await expect.poll(async () => (await lastUpdate(fake, "layout"))?.sidebarOrder).toEqual(["home", "albums", "tracks", "artists", "genres", "years", "folders", "playlists", "liked", "history", "time-machine", "health"]);

  // At the top its up button is disabled: the focus goes to its down button.
  await page.keyboard.press("Enter");
  await expect(moveButton(page, "albums", "up")).toBeDisabled();
  await expect(moveButton(page, "albums", "down")).toBeFocused();
  await expect(sidebarAnnouncement(page)).toHaveText("Albums moved to position 1 of 12");

  // In each entry: the switch, then up, then down.
  const entry = sidebarList(page).locator("[data-entry=tracks][data-zuno-part=entry]");
  await entry.getByRole("switch", { name: "Show Library" }).focus();
  await page.keyboard.press("Tab");
  await expect(moveButton(page, "tracks", "up")).toBeFocused();
  await page.keyboard.press("Tab");
  await expect(moveButton(page, "tracks", "down")).toBeFocused();
});

test("a refused Reset layout changes nothing; Reset layout, then Undo, gives back the group exactly and the Now Playing layout", async ({ page, fake, product }) => {
  const mine = {
    sidebarWidth: 300,
    rightPanelWidth: 420,
    rightPanelOpen: false,
    playerBar: "minimal",
    startPage: "albums",
    sidebarOrder: ["history", "home"],
    sidebarHidden: ["years"],
    homeHidden: ["on-this-day"],
    trackViews: [{ id: "loud", name: "Loud", sort: "title", dir: "asc", columns: [], text: "", liked: false }],
  };
  await openAppearance(page, fake, product, { layout: mine }, { "zuno-now-playing-settings": { state: { layout: "lyrics" }, version: 2 } });
  const before = settingsWith({ layout: mine }).layout;
  const nowPlayingSelect = page.locator("#setting-layout").getByRole("combobox", { name: "Now Playing layout" });
  await expect(nowPlayingSelect).toHaveText(/Lyrics layout/);
  const resetButton = page.locator("#setting-layout").getByRole("button", { name: "Reset layout" });

  // A refused reset offers no Undo and leaves the Now Playing layout as it was.
  await fake.reject("update_settings", { code: "SETTINGS_WRITE_FAILED", message: "disk full", severity: "high", context: null });
  await resetButton.click();
  await expect(toasts(page)).toHaveCount(1);
  await expect(toasts(page).filter({ hasText: "Layout reset" })).toHaveCount(0);
  await expect(nowPlayingSelect).toHaveText(/Lyrics layout/);
  await expect(sidebarList(page).locator("[data-entry=years][data-zuno-part=entry]")).toHaveAttribute("data-hidden", "true");
  await fake.restore("update_settings");

  await resetButton.click();
  await expect.poll(() => lastUpdate(fake, "layout")).toMatchObject({ sidebarWidth: 240, rightPanelOpen: true, playerBar: "classic", startPage: "home", sidebarOrder: [], sidebarHidden: [], homeHidden: [], trackViews: mine.trackViews });
  await expect(nowPlayingSelect).toHaveText(/Artwork layout/);
  await expect(sidebarList(page).locator("[data-hidden]")).toHaveCount(0);

  const toast = toasts(page).filter({ hasText: "Layout reset" });
  await toast.getByRole("button", { name: "Undo" }).click();
  await expect.poll(() => lastUpdate(fake, "layout")).toEqual(before);
  await expect(nowPlayingSelect).toHaveText(/Lyrics layout/);
  await expect(sidebarList(page).locator("[data-entry=years][data-zuno-part=entry]")).toHaveAttribute("data-hidden", "true");
  expect(await entryIds(page).then((ids) => ids.slice(0, 2))).toEqual(["history", "home"]);
});

test("the power saver shows the frame rate at 30 and disabled, and the stored rate again when it is off", async ({ page, fake, product }) => {
  await openAppearance(page, fake, product, { appearance: { visualizerFps: "display", visualizerPowerSaver: false } });
  const rate = page.locator("[data-zuno=visualizer-fps-select]");
  await expect(rate).toHaveText(/Match the display/);
  await page.locator("[data-zuno=visualizer-power-saver-switch]").click();
  await expect(rate).toHaveText(/30 frames a second/);
  await expect(rate).toBeDisabled();
  await expect(page.locator("#setting-visualizer_power")).toContainText("Set by Power saver (30 frames a second). Your choice comes back when it is off.");
  await expect.poll(() => lastUpdate(fake, "appearance")).toMatchObject({ visualizerPowerSaver: true, visualizerFps: "display" });

  await page.locator("[data-zuno=visualizer-power-saver-switch]").click();
  await expect(rate).toHaveText(/Match the display/);
  await expect(rate).toBeEnabled();
  await expect.poll(() => lastUpdate(fake, "appearance")).toMatchObject({ visualizerPowerSaver: false, visualizerFps: "display" });
});

test("a place whose stored style is unknown shows Default style; choosing the default removes the entry", async ({ page, fake, product }) => {
  await openAppearance(page, fake, product, {}, { "zuno-visualizer-model": { state: { placementPresets: { info: "gone-style", full: "radial" } }, version: 0 } });
  const places = page.locator("[data-zuno=visualizer-place-select]");
  await expect(places).toHaveText([/Default style/, /Default style/, /Radial/, /Spectrum bars/]);
  await choose(page, places.nth(2), "Default style");
  await expect(places.nth(2)).toHaveText(/Default style/);
  await choose(page, places.nth(0), "Waveform");
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("zuno-visualizer-model") ?? "null"));
  expect(stored.state.placementPresets).toEqual({ info: "waveform" });
});

test("Browse Image: an id sets the custom picture, a cancel changes nothing, a refusal shows its text and keeps the picture", async ({ page, fake, product }) => {
  await openAppearance(page, fake, product, {}, { "zuno-background-settings": { state: { type: "custom", customImageId: null }, version: 0 } });
  const section = page.locator("#setting-background");
  const preview = section.locator("img[data-zuno-part=preview]");
  await expect(section).toContainText("Choose an image from your computer");

  await fake.reply("select_custom_background", "bg-one.webp");
  await section.getByRole("button", { name: "Browse Image" }).click();
  await expect(preview).toHaveAttribute("src", "zuno://localhost/background/bg-one.webp");
  await expect(section).toContainText("Image selected");
  await expect(section.getByRole("radio", { name: "Custom Image" })).toBeChecked();

  await fake.reply("select_custom_background", null);
  await section.getByRole("button", { name: "Change Image" }).click();
  await expect.poll(async () => (await fake.argsOf("select_custom_background")).length).toBe(2);
  await expect(preview).toHaveAttribute("src", "zuno://localhost/background/bg-one.webp");

  await fake.reject("select_custom_background", { code: "BACKGROUND_IMAGE_REJECTED", message: "not a picture", severity: "warning", context: null });
  await section.getByRole("button", { name: "Change Image" }).click();
  await expect(toasts(page).filter({ hasText: "This image can't be used as a background. Try a smaller PNG, JPEG or WebP." })).toHaveCount(1);
  await expect(preview).toHaveAttribute("src", "zuno://localhost/background/bg-one.webp");
  await expect(section.getByRole("radio", { name: "Custom Image" })).toBeChecked();
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("zuno-background-settings") ?? "null"));
  expect(stored.state).toMatchObject({ type: "custom", customImageId: "bg-one.webp" });
});

test("a failed fonts save shows the section's toast and the stored choice again", async ({ page, fake, product }) => {
  await openAppearance(page, fake, product, { appearance: { fontUi: "outfit" } });
  const ui = page.locator("[data-zuno=font-select]").first();
  await expect(ui).toHaveText(/Outfit/);
  await fake.reject("update_settings", "the disk is full");
  await choose(page, ui, "Inter");
  await expect(toasts(page).filter({ hasText: "Couldn't save the font." })).toHaveCount(1);
  await expect(ui).toHaveText(/Outfit/);
});

test("five quick moves of History up and a hide of Years, on a slow core and CPU, all reach the last write", async ({ page, fake, product }) => {
  // History stands seventh.
  await openAppearance(page, fake, product, { layout: { sidebarOrder: ["home", "liked", "playlists", "folders", "years", "genres", "history"] } });
  await fake.slow("update_settings", 2000);
  const unthrottle = await throttleCpu(page, 6);
  try {
    for (let press = 0; press < 5; press += 1) await moveButton(page, "history", "up").click();
    await sidebarList(page).getByRole("switch", { name: "Show Years" }).click();
  } finally {
    await unthrottle();
  }
  await expect.poll(async () => (await entryIds(page)).indexOf("history")).toBe(1);
  const written = async () => {
    const layout = await lastUpdate(fake, "layout");
    return { second: (layout?.sidebarOrder as string[] | undefined)?.indexOf("history"), hidden: layout?.sidebarHidden };
  };
  await expect.poll(written).toEqual({ second: 1, hidden: ["years"] });
  await expect(sidebarList(page).locator("[data-entry=years][data-zuno-part=entry]")).toHaveAttribute("data-hidden", "true");
});

test("the sections after the theme area come in the frame that shows the themes when the window reaches them, else right after it", async ({ page, fake, product }) => {
  const sections = ["themes", "theme_builder", "fonts", "layout", "visualizers", "visualizer_places", "visualizer_power", "vinyl", "background"];
  const shownSections = () =>
    page.locator("[data-zuno=setting-section]").evaluateAll((found) => found.map((section) => section.getAttribute("data-setting")));
  // The sections in the page in the first frame that has the theme list, the tab shown again.
  const firstFrame = async () => {
    await page.getByRole("tab", { name: "General" }).click();
    await expect(page.locator("#setting-themes")).toHaveCount(0);
    return page.evaluate(
      () =>
        new Promise<(string | null)[]>((resolve) => {
          const tab = [...document.querySelectorAll("[role=tab]")].find((each) => each.textContent?.trim() === "Appearance") as HTMLElement;
          const look = () => {
            const shown = [...document.querySelectorAll("[data-zuno=setting-section]")].map((section) => section.getAttribute("data-setting"));
            if (shown.includes("themes")) resolve(shown);
            else requestAnimationFrame(look);
          };
          tab.click();
          requestAnimationFrame(look);
        }),
    );
  };

  // The tab's elements with their attributes and texts, in order.
  const tabMarkup = () =>
    page.locator("[data-zuno=settings] [role=tabpanel]").evaluate((panel) => {
      const described = (node: Node): string =>
        node instanceof Element
          ? `<${node.tagName}${[...node.attributes].map((attribute) => ` ${attribute.name}="${attribute.value}"`).join("")}>${[...node.childNodes].map(described).join("")}</>`
          : (node.textContent ?? "");
      // Ids from `useId` count the mounts: each is named by its first place instead.
      const ids = new Map<string, string>();
      return described(panel).replace(/_r_[0-9a-z]+_/g, (id) => {
        if (!ids.has(id)) ids.set(id, `id${ids.size}`);
        return ids.get(id)!;
      });
    });

  await page.setViewportSize({ width: 1200, height: 4000 });
  await openAppearance(page, fake, product);
  expect(await firstFrame()).toEqual(sections);
  const drawnAtOnce = await tabMarkup();

  await page.setViewportSize({ width: 1200, height: 600 });
  expect(await firstFrame()).toEqual(sections.slice(0, 2));
  await expect.poll(shownSections).toEqual(sections);
  await expect(page.locator("#setting-background")).toBeVisible();
  // Element for element what the tab drawn at once holds.
  expect(await tabMarkup()).toBe(drawnAtOnce);
});
