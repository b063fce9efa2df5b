// The settings screen on the product page against the fake core: deep links and their frame loop
// (on the page's clock), the search, the language select's save, the window switches and the
// Linux-only graphics section, and the screen's own chunk.
import type { Page } from "@playwright/test";

import { loadContract } from "../../contract";
import { expect, test, type FakeCoreControl } from "../fixtures";
import { expectDeepLinkedSection, frameMs, openOnClock, screenShows, settingsUrl } from "./settings-deep-link";

type Groups = Record<string, Record<string, unknown>>;

// Several page loads and many clock steps each: generous on a loaded machine.
test.describe.configure({ timeout: 90_000 });

const screen = "[data-zuno=settings]";
const searchBox = `${screen} [data-zuno-part=search]`;
const highlighted = "[data-highlight=true]";

/** A section element made by the test, as a section arriving late would be. */
const addLateSection = (page: Page, id: string) =>
  page.evaluate((setting) => {
    const element = document.createElement("section");
    element.id = `setting-${setting}`;
    element.tabIndex = -1;
    document.querySelector("[data-zuno=settings]")?.append(element);
  }, id);

/** The sections of the shown tab, in page order. */
const sectionOrder = (page: Page) =>
  page.locator("[data-zuno=setting-section]").evaluateAll((sections) => sections.map((section) => section.getAttribute("data-setting")));

/** The application information of a Windows build, where the graphics section is never drawn. */
const windowsInfo = { version: "0.1.6", frameworkVersion: "2.50.0", profile: "release", os: "windows", arch: "x86_64" };

const activeTab = (page: Page) => page.locator(`${screen} [role=tab][aria-selected=true]`);

/** The contract's settings with some keys changed, seeded and answered by `get_settings`. Needs `seed: false`. */
async function startWith(page: Page, fake: FakeCoreControl, changes: Groups) {
  const settings = structuredClone(loadContract().settings) as Groups;
  for (const [group, keys] of Object.entries(changes)) settings[group] = { ...settings[group], ...keys };
  await page.addInitScript({
    content: `Object.defineProperty(window, "__ZUNO_BOOTSTRAP__", { value: Object.freeze(${JSON.stringify({ settings, userCss: null })}) });`,
  });
  await fake.beforeLoad("reply", "get_settings", settings);
  return settings;
}

const updates = async (fake: FakeCoreControl) =>
  (await fake.calls()).filter((call) => call.command === "update_settings").map((call) => call.args.update as { group: string; value: Record<string, unknown> });

test.describe("deep links", () => {
  test("setting=window opens General, scrolls to the section and highlights it for 1600 ms", async ({ page, fake, product }) => {
    void fake;
    await page.setViewportSize({ width: 1200, height: 600 });
    await openOnClock(page, settingsUrl(product, { setting: "window" }));
    await expect(activeTab(page)).toHaveText("General");
    await expectDeepLinkedSection(page, page.locator("#setting-window"));
  });

  // The Appearance tab's sections are drawn only near the view, each at an estimated size until
  // it has been drawn once: the last ones must still end at the top of the view.
  for (const setting of ["visualizer_places", "visualizer_power"]) {
    test(`setting=${setting} opens Appearance, scrolls past the sections not drawn yet and highlights it`, async ({ page, fake, product }) => {
      void fake;
      await page.setViewportSize({ width: 1200, height: 600 });
      await openOnClock(page, settingsUrl(product, { setting }));
      await expect(activeTab(page)).toHaveText("Appearance");
      await expectDeepLinkedSection(page, page.locator(`#setting-${setting}`));
    });
  }

  test("the frame loop waits while another tab is shown or the search box holds text", async ({ page, fake, product }) => {
    // Outside Linux the graphics section is never drawn: the test adds its element when it wants it found.
    await fake.beforeLoad("reply", "get_app_info", windowsInfo);
    await openOnClock(page, settingsUrl(product, { setting: "graphics" }));
    await expect(activeTab(page)).toHaveText("General");

    await page.locator(`${screen} [role=tab]`, { hasText: "Library" }).dispatchEvent("click");
    await expect(activeTab(page)).toHaveText("Library");
    await page.clock.runFor(120 * frameMs);
    await page.locator(`${screen} [role=tab]`, { hasText: "General" }).dispatchEvent("click");
    await expect(activeTab(page)).toHaveText("General");

    await page.locator(searchBox).fill("zzzz");
    await page.clock.runFor(120 * frameMs);
    await page.locator(searchBox).fill("");
    // Well inside 60 frames of looking, counted only while looking was allowed.
    await page.clock.runFor(30 * frameMs);
    await addLateSection(page, "graphics");
    await page.clock.runFor(2 * frameMs);
    await expect(page.locator("#setting-graphics")).toHaveAttribute("data-highlight", "true");
  });

  test("a target not on the page is dropped after 60 frames: a later element is not highlighted", async ({ page, fake, product }) => {
    await fake.beforeLoad("reply", "get_app_info", windowsInfo);
    await openOnClock(page, settingsUrl(product, { setting: "graphics" }));
    await expect(activeTab(page)).toHaveText("General");
    await page.clock.runFor(62 * frameMs);
    await addLateSection(page, "graphics");
    await page.clock.runFor(10 * frameMs);
    await expect(page.locator(highlighted)).toHaveCount(0);
  });

  test("section=library with setting=graphics opens Library without the setting and highlights nothing", async ({ page, fake, product }) => {
    await fake.beforeLoad("reply", "get_app_info", windowsInfo);
    await openOnClock(page, settingsUrl(product, { section: "library", setting: "graphics" }));
    await expect(activeTab(page)).toHaveText("Library");
    await addLateSection(page, "graphics");
    await page.clock.runFor(10 * frameMs);
    // Had the link kept its setting, the General tab would find the element now.
    await page.locator(`${screen} [role=tab]`, { hasText: "General" }).dispatchEvent("click");
    await expect(activeTab(page)).toHaveText("General");
    await page.clock.runFor(10 * frameMs);
    await expect(page.locator(highlighted)).toHaveCount(0);
  });

  test("a link to graphics outside Linux finds no section and highlights nothing", async ({ page, fake, product }) => {
    await fake.beforeLoad("reply", "get_app_info", windowsInfo);
    await openOnClock(page, settingsUrl(product, { setting: "graphics" }));
    await expect(page.locator("#setting-window")).toBeVisible();
    await page.clock.runFor(70 * frameMs);
    expect(await sectionOrder(page)).toEqual(["language", "ratings", "notifications", "window", "compact", "setup"]);
    await expect(page.locator(highlighted)).toHaveCount(0);
  });
});

test("the top bar's Settings button loads the screen's chunk and opens General", async ({ page, fake, product }) => {
  void fake;
  const chunks: string[] = [];
  page.on("request", (request) => {
    if (/\/assets\/settings-screen-[^/]*\.js$/.test(request.url())) chunks.push(request.url());
  });
  await page.goto(`${product}/home`);
  await expect(page.locator("[data-zuno=app-shell]")).toBeVisible(screenShows);
  expect(chunks).toEqual([]);
  await page.locator("[data-zuno=top-bar]").getByRole("button", { name: "Settings", exact: true }).click(screenShows);
  await expect(page.locator("#setting-language")).toBeVisible(screenShows);
  expect(new URL(page.url()).pathname).toBe("/settings");
  await expect(activeTab(page)).toHaveText("General");
  expect(chunks).toHaveLength(1);
});

test("the screen's chunk that fails once reloads the page once, then shows", async ({ page, fake, product }) => {
  void fake;
  let requests = 0;
  await page.route(/\/assets\/settings-screen-[^/]*\.js$/, (route) => (requests++ === 0 ? route.abort() : route.continue()));
  let loads = 0;
  page.on("load", () => loads++);
  await page.goto(`${product}/settings`);
  await expect(page.locator(screen)).toBeVisible(screenShows);
  expect(requests).toBe(2);
  expect(loads).toBe(2);
});

test.describe("search", () => {
  test("Enter opens the first result, which is then highlighted in its tab", async ({ page, fake, product }) => {
    void fake;
    await page.goto(`${product}/settings`);
    await expect(page.locator(searchBox)).toBeVisible(screenShows);
    await page.locator(searchBox).fill("letras");
    const results = page.locator("[data-zuno=settings-search-results] [data-zuno-part=result]");
    await expect(results.first()).toContainText("Lyrics");
    await expect(page.locator(`${screen} [data-zuno-part=nav]`)).toHaveAttribute("data-searching", "true");
    await expect(activeTab(page)).toHaveCount(0);
    await page.locator(searchBox).press("Enter");
    await expect(page.locator(searchBox)).toHaveValue("");
    await expect(activeTab(page)).toHaveText("Lyrics");
    const url = new URL(page.url());
    expect([url.searchParams.get("section"), url.searchParams.get("setting")]).toEqual(["lyrics", "lyrics"]);
  });

  test("ArrowDown moves to the first result; opening one from General highlights its section", async ({ page, fake, product }) => {
    void fake;
    await page.goto(`${product}/settings`);
    await expect(page.locator(searchBox)).toBeVisible(screenShows);
    await page.locator(searchBox).fill("tray");
    const first = page.locator("[data-zuno-part=result]").first();
    await expect(first).toContainText("Window");
    await page.locator(searchBox).press("ArrowDown");
    await expect(first).toBeFocused();
    await page.keyboard.press("Enter");
    await expect(page.locator("#setting-window")).toHaveAttribute("data-highlight", "true");
    await expect(page.locator("#setting-window")).toBeFocused();
  });

  test("the count line and the empty state read as they should", async ({ page, fake, product }) => {
    void fake;
    await page.goto(`${product}/settings`);
    await expect(page.locator(searchBox)).toBeVisible(screenShows);
    await page.locator(searchBox).fill("fonts");
    const results = page.locator("[data-zuno=settings-search-results]");
    await expect(results.locator("[role=status]")).toHaveText(/^\d+ settings found$/);
    await expect(results.locator("[data-zuno-part=result]").first()).toContainText("Fonts");
    await expect(results.locator("[data-zuno-part=result]").first()).toContainText("In Appearance");

    await page.locator(searchBox).fill("ledger csv");
    await expect(results.locator("[role=status]")).toHaveText("1 setting found");

    const long = `${"w".repeat(40)}${"z".repeat(20)}`;
    await page.locator(searchBox).fill(`  ${long}`);
    // The screen's own empty state (the side panel may show the queue's).
    await expect(page.locator(`${screen} [data-zuno=empty-state] [data-zuno-part=title]`)).toHaveText(`No setting matches “${"w".repeat(40)}”`);
    await expect(page.locator(`${screen} [data-zuno=empty-state] [data-zuno-part=description]`)).toHaveText("Try another word, or pick a section from the list.");

    // Spaces only: the tab's content again.
    await page.locator(searchBox).fill("   ");
    await expect(page.locator("#setting-language")).toBeVisible();
    await expect(results).toHaveCount(0);
  });
});

test.describe("the language select", () => {
  const select = "[data-zuno=language-select]";

  test("shows the pending language at once and switches the page when the core answers", async ({ page, fake, product }) => {
    await page.goto(`${product}/settings`);
    await expect(page.locator(select)).toBeEnabled(screenShows);
    await fake.hold("update_settings");
    await page.locator(select).click();
    await page.getByRole("option", { name: "Português (Brasil)" }).click();
    await expect(page.locator(select)).toHaveText("Português (Brasil)");
    await expect(page.locator("html")).toHaveAttribute("lang", "en");
    const [update] = await updates(fake);
    expect(update?.group).toBe("general");
    expect(update?.value).toEqual({ ...(loadContract().settings as Groups).general, language: "pt-BR" });

    await fake.release("update_settings");
    await expect(page.locator("html")).toHaveAttribute("lang", "pt-BR");
    await expect(page.locator(`${screen} h1`)).toHaveText("Configurações");
  });

  test("a failed save shows its own toast beside the global report, then the restored value", async ({ page, fake, product }) => {
    await page.goto(`${product}/settings`);
    await expect(page.locator(select)).toBeEnabled(screenShows);
    await fake.hold("update_settings");
    await fake.reject("update_settings", { code: "DB_SET_SETTING_FAILED", message: "disk full", severity: "high" });
    await page.locator(select).click();
    await page.getByRole("option", { name: "Português (Brasil)" }).click();
    await expect(page.locator(select)).toHaveText("Português (Brasil)");
    await fake.release("update_settings");

    const toasts = page.locator("[data-zuno=toast]");
    await expect(toasts.filter({ hasText: "Couldn't save the language." })).toHaveCount(1);
    await expect(toasts.filter({ hasText: "Couldn't save your settings." })).toHaveCount(1);
    await expect(page.locator(select)).toHaveText("English");
    await expect(page.locator("html")).toHaveAttribute("lang", "en");
  });
});

test.describe("switches", () => {
  test.use({ seed: false });

  test("with the system title bar on, the left-buttons switch is disabled and keeps its stored value", async ({ page, fake, product }) => {
    const settings = await startWith(page, fake, { general: { nativeTitleBar: true, windowControlsLeft: true } });
    await page.goto(settingsUrl(product, { section: "general" }));
    const native = page.locator("[data-zuno=native-title-bar-switch]");
    const left = page.locator("[data-zuno=window-controls-left-switch]");
    await expect(native).toHaveAttribute("aria-checked", "true", screenShows);
    await expect(left).toBeDisabled();
    await expect(left).toHaveAttribute("aria-checked", "true");
    await expect(left).toHaveAccessibleName("Window buttons on the left");

    await native.click();
    await expect(left).toBeEnabled();
    await expect(left).toHaveAttribute("aria-checked", "true");
    // The whole group, as held, with the one key changed.
    expect(await updates(fake)).toEqual([{ group: "general", value: { ...settings.general, nativeTitleBar: false } }]);
  });

  test("controls stay disabled until the settings load", async ({ page, fake, product }) => {
    await fake.beforeLoad("hold", "get_settings");
    await page.goto(settingsUrl(product, { section: "general" }));
    const ratings = page.locator("[data-zuno=ratings-switch]");
    await expect(ratings).toBeDisabled(screenShows);
    await expect(page.locator("[data-zuno=language-select]")).toBeDisabled();
    await fake.release("get_settings");
    await expect(ratings).toBeEnabled();
    await ratings.click();
    const [update] = await updates(fake);
    expect(update?.group).toBe("appearance");
    expect(update?.value.showRatings).toBe(true);
  });
});

test("on Linux the graphics section shows between compact and setup, and saves the advanced group", async ({ page, fake, product }) => {
  await page.goto(`${product}/settings`);
  await expect(page.locator("#setting-graphics")).toBeVisible(screenShows);
  expect(await sectionOrder(page)).toEqual(["language", "ratings", "notifications", "window", "compact", "graphics", "setup"]);
  const select = page.locator("#setting-graphics [data-zuno=select]");
  await expect(select).toHaveText("Automatic");
  await select.click();
  await page.getByRole("option", { name: "Always off" }).click();
  await expect(select).toHaveText("Always off");
  expect(await updates(fake)).toEqual([{ group: "advanced", value: { ...(loadContract().settings as Groups).advanced, webkitDmabufWorkaround: "always" } }]);
});
