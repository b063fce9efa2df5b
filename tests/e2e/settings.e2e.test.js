// The settings screen in the real program: the top bar's Settings button loads the screen's own
// chunk from the embedded assets under the program's policy, its search finds a section by a
// Portuguese word, the General tab's language select turns the page Portuguese through the
// core, and two quick layout changes are both stored across a restart; the Playback and Audio
// tabs store what they change; the active theme and the user stylesheets reach the page; the
// About tab shows the build and asks about update checks; and a backup saved from the Library
// tab brings back what was taken away after it; a theme is chosen, made, exported, imported again
// and brought back after a delete in the Appearance tab; a font, the sidebar's order, the player
// bar, a layout reset with Undo, a background picture and the power saver in the same tab; the
// Online tab switches internet access on only through the core's confirmation, the Lyrics tab
// stores the timing and the search index, and the Shortcuts tab stores an in-app key that then
// runs its action and a system-wide key the system takes. The log is checked after every test.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { deflateSync } from "node:zlib";

import { beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { clickUnobscured, element, elementKey, invoke, waitForPage, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";


/** Every track of the library, by title. */
const everyTrack = {
  filter: {
    text: null, rootId: null, folder: null, genre: null, yearMin: null, yearMax: null,
    liked: false, lossless: false, ratingMin: null, labelIds: [], missing: "hide",
  },
  sort: "title",
  dir: "asc",
  offset: 0,
  limit: 500,
};

/** @param {import("webdriver").Client} client */
const texts = (client, selector) =>
  client.executeScript("return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent)", [selector]);

describe("the settings screen in the program", () => {
  const suite = programSuite("settings");
  const { profile } = suite;
  const page = () => suite.page();

  beforeAll(async () => {
    // With a library folder the page shows the shell rather than the first-run branch.
    suite.run = await startProgram(profile, suite.started());
    // The library is given while the first page's splash may still show: the reload after it
    // waits until the page settles.
    await waitForRender(page(), "the first page to render");
    await addFixtureLibrary(profile, page());
  }, 120_000);

  it("opens /settings from the top bar's Settings button, its chunk loaded under the policy", async () => {
    const client = page();
    await client.executeScript(
      `window.__zunoE2eViolations = [];
       document.addEventListener("securitypolicyviolation", (e) => window.__zunoE2eViolations.push(e.violatedDirective));
       return null;`,
      [],
    );
    expect(await client.executeScript("return document.querySelector('[data-zuno=\"settings\"]')", [])).toBeNull();
    await client.elementClick(await element(client, '[data-zuno="top-bar"] button[aria-label="Settings"]'));
    await element(client, '[data-zuno="settings"] #setting-language');
    expect(await client.executeScript("return location.href", [])).toBe("zuno-app://localhost/settings");
    expect(await texts(client, '[data-zuno="settings"] [role="tab"][aria-selected="true"]')).toEqual(["General"]);
    expect(await client.executeScript("return window.__zunoE2eViolations", [])).toEqual([]);
  });

  it('finds Lyrics by "letras"', async () => {
    const client = page();
    const box = await element(client, '[data-zuno="settings"] [data-zuno-part="search"]');
    await client.elementSendKeys(box, "letras");
    const results = await waitFor(
      async () => {
        const found = await texts(client, '[data-zuno="settings-search-results"] [data-zuno-part="result"]');
        return found.length > 0 ? found : undefined;
      },
      10_000,
      "search results",
      100,
    );
    expect(results.some((text) => text.startsWith("Lyrics"))).toBe(true);
    // Backspaces, as a user empties the box (the page listens to input events).
    await client.elementSendKeys(box, "\uE003".repeat("letras".length));
    await element(client, '[data-zuno="settings"] #setting-language');
  });

  it("turns the screen Portuguese when Português is chosen in General", async () => {
    const client = page();
    await client.executeScript(
      `window.__zunoE2eChanged = [];
       window.__ZUNO_IPC__.listen("settings:changed", (message) => window.__zunoE2eChanged.push(message.payload));
       return null;`,
      [],
    );
    await client.elementClick(await element(client, '[data-zuno="language-select"]'));
    const options = await client.findElements("css selector", '[data-zuno="select-option"][lang="pt-BR"]');
    expect(options).toHaveLength(1);
    await client.elementClick(options[0][elementKey]);
    await waitFor(
      () => client.executeScript("return window.__zunoE2eChanged.some((payload) => payload?.group === 'general')", []),
      10_000,
      "settings:changed for the general group",
    );
    await waitFor(
      async () => (await client.executeScript("return document.documentElement.lang", [])) === "pt-BR",
      10_000,
      'the root\'s lang to become "pt-BR"',
    );
    expect(await texts(client, '[data-zuno="settings"] h1')).toEqual(["Configurações"]);
    expect(await texts(client, '[data-zuno="settings"] #setting-language-title')).toEqual(["Idioma"]);
    expect(await texts(client, '[data-zuno="language-select"]')).toEqual(["Português (Brasil)"]);
  });

  it("stores both of two layout changes made 10 ms apart, across a restart", async () => {
    const client = page();
    const layout = async () => /** @type {any} */ (await invoke(page(), "get_settings")).layout;
    expect(await layout()).toMatchObject({ sidebarCollapsed: false, rightPanelOpen: true });
    // The sidebar's collapse button, then the top bar's button that hides the side panel 10 ms
    // later: the second change is made while the first one's write is still under way. The page
    // is Portuguese since the test before.
    await client.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const button = (label) => document.querySelector('[data-zuno="app-shell"] button[aria-label="' + label + '"]');
       button(arguments[0]).click();
       setTimeout(() => { button(arguments[1]).click(); done(null); }, 10);`,
      ["Recolher a barra lateral", "Ocultar o painel lateral"],
    );
    await waitFor(
      async () => {
        const stored = await layout();
        return stored.sidebarCollapsed === true && stored.rightPanelOpen === false;
      },
      10_000,
      "both layout keys in the core's settings",
      100,
    );
    expect(await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run))).toBe(0);
    suite.run = undefined;
    suite.run = await startProgram(profile, suite.started());
    await waitForPage(page());
    expect(await layout()).toMatchObject({ sidebarCollapsed: true, rightPanelOpen: false });
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});

/** @param {import("webdriver").Client} client */
const pressKey = async (client, key, times = 1) => {
  for (let press = 0; press < times; press++) {
    await client.performActions([{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: key }, { type: "keyUp", value: key }] }]);
  }
  await client.releaseActions();
};
const arrowUp = "\uE013";

/**
 * Clicks the one option of the open select whose text is `text`.
 * @param {import("webdriver").Client} client
 */
async function chooseOption(client, selectSelector, text) {
  await clickUnobscured(client, await element(client, selectSelector));
  const option = await waitFor(
    async () => {
      const found = await client.findElements("css selector", '[data-zuno="select-option"]');
      for (const entry of found) {
        if ((await client.getElementText(entry[elementKey])).trim() === text) return entry[elementKey];
      }
      return undefined;
    },
    10_000,
    `the option "${text}"`,
    100,
  );
  await clickUnobscured(client, option);
}

/**
 * Opens a settings tab by its title. The click is the page's own: a toast may lie over the tab
 * list for a moment after a reload.
 * @param {import("webdriver").Client} client
 */
const openTab = async (client, name) => {
  const found = await client.executeScript(
    `const tab = [...document.querySelectorAll('[data-zuno="settings"] [role="tab"]')].find((each) => each.textContent.trim() === arguments[0]);
     tab?.click();
     return tab !== undefined;`,
    [name],
  );
  if (!found) throw new Error(`no tab ${name}`);
};

/** @param {import("webdriver").Client} client */
const attribute = (client, selector, name) => client.executeScript("return document.querySelector(arguments[0])?.getAttribute(arguments[1]) ?? null", [selector, name]);

describe("the Playback and Audio tabs in the program", () => {
  const suite = programSuite("settings-audio");
  const { profile } = suite;
  const page = () => suite.page();
  const settings = async () => /** @type {any} */ (await invoke(page(), "get_settings"));
  /** Waits until the stored settings pass `probe`. */
  const stored = (probe, what) =>
    waitFor(
      async () => {
        const value = await settings();
        return probe(value) ? value : undefined;
      },
      10_000,
      what,
      100,
    );

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    await addFixtureLibrary(profile, page());
    await page().executeScript(`location.assign('/settings?section=' + encodeURIComponent(JSON.stringify("playback"))); return null;`, []);
    await waitForPage(page());
    await element(page(), "#setting-history");
  }, 120_000);

  it("Crossfade, then 5.0 s from the keyboard, stores both transition keys and the length", async () => {
    const client = page();
    expect((await settings()).playback.fadeDurationMs).toBe(2500);
    await clickUnobscured(client, await element(client, '#setting-transitions label:has(input[value="fade"])'));
    await stored((value) => value.playback.fadeEnabled === true, "the crossfade stored");
    await client.executeScript("document.querySelector('#setting-transitions [role=slider]').focus(); return null;", []);
    await pressKey(client, arrowUp, 5);
    expect(await attribute(client, "#setting-transitions [role=slider]", "aria-valuenow")).toBe("5000");
    const value = await stored((v) => v.playback.fadeDurationMs === 5000, "a length of 5000 ms");
    expect(value.playback).toMatchObject({ fadeEnabled: true, gaplessEnabled: true, fadeDurationMs: 5000 });
  });

  it('turns the private session on, and "Deep Rescue" sets the queue\'s shuffle mode', async () => {
    const client = page();
    await clickUnobscured(client, await element(client, '[data-zuno="private-session-switch"]'));
    await stored((value) => value.playback.privateSession === true, "playback.privateSession");
    const cards = await client.findElements("css selector", "#setting-shuffle button");
    let clicked = false;
    for (const card of cards) {
      if ((await client.getElementText(card[elementKey])).includes("Deep Rescue")) {
        await clickUnobscured(client, card[elementKey]);
        clicked = true;
        break;
      }
    }
    expect(clicked).toBe(true);
    await waitFor(async () => (/** @type {any} */ (await invoke(client, "get_queue_state"))).shuffleMode === "dust_off", 10_000, "shuffle mode dust_off", 100);
  });

  it("lists the null sink by the name list_output_devices gives, stores it, and System default stores null", async () => {
    const client = page();
    await openTab(client, "Audio");
    await element(client, "#setting-equalizer");
    /** @type {{ name: string, isDefault: boolean }[]} */
    const devices = /** @type {any} */ (await invoke(client, "list_output_devices"));
    expect(devices.length).toBeGreaterThan(0);
    const sink = devices.find((device) => /null/i.test(device.name)) ?? devices[0];
    await waitFor(async () => (await attribute(client, '[data-zuno="output-device-select"]', "disabled")) === null, 10_000, "the device select enabled", 100);
    await chooseOption(client, '[data-zuno="output-device-select"]', sink.isDefault ? `${sink.name} (system default)` : sink.name);
    await stored((value) => value.audio.outputDevice === sink.name, `outputDevice ${sink.name}`);
    await chooseOption(client, '[data-zuno="output-device-select"]', "System default");
    await stored((value) => value.audio.outputDevice === null, "outputDevice null");
  });

  it("Bass boost, then ArrowUp four times on 31 Hz, stores the curve in custom1 and turns the equaliser on", async () => {
    const client = page();
    await chooseOption(client, '[data-zuno="equalizer-preset-select"]', "Bass boost");
    await stored((value) => value.audio.eqPreset === "bassBoost", "eqPreset bassBoost");
    await client.executeScript("document.querySelector('[data-zuno=equalizer-band]').focus(); return null;", []);
    await pressKey(client, arrowUp, 4);
    const value = await stored((v) => v.audio.eqCustom[0][0] === 8, "custom1's first band at 8");
    expect(value.audio).toMatchObject({ eqPreset: "custom1", eqEnabled: true });
    expect(value.audio.eqCustom[0]).toEqual([8, 5, 4, 2, 0, 0, 0, 0, 0, 0]);
  });

  it("shows every stored value again after a reload", async () => {
    const client = page();
    await client.executeScript("location.reload(); return null;", []);
    await waitForPage(client);
    await element(client, "#setting-equalizer");
    expect(await texts(client, '[data-zuno="equalizer-preset-select"]')).toEqual(["Custom 1"]);
    expect(await attribute(client, '[data-zuno="equalizer-switch"]', "aria-checked")).toBe("true");
    expect(await attribute(client, '[data-zuno="equalizer-band"]', "aria-valuetext")).toBe("+8 dB");
    expect(await texts(client, '[data-zuno="output-device-select"]')).toEqual(["System default"]);
    await openTab(client, "Playback");
    await element(client, "#setting-history");
    expect(await client.executeScript("return document.querySelector('#setting-transitions input[value=\"fade\"]').checked", [])).toBe(true);
    expect(await attribute(client, "#setting-transitions [role=slider]", "aria-valuenow")).toBe("5000");
    expect(await attribute(client, '[data-zuno="private-session-switch"]', "aria-checked")).toBe("true");
    expect(await texts(client, '#setting-shuffle [aria-live="polite"] p')).toContain("Deep Rescue");
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});

describe("the theme and the user stylesheets in the program", () => {
  const suite = programSuite("settings-theming");
  const { profile } = suite;
  const page = () => suite.page();
  const css = join(profile.home, ".config/zuno/css");
  /** @param {string} name */
  const rootValue = (name) => page().executeScript("return getComputedStyle(document.documentElement).getPropertyValue(arguments[0]).trim()", [name]);
  const outline = () => page().executeScript("const s = getComputedStyle(document.body); return s.outlineStyle === 'none' ? 'none' : s.outlineColor", []);
  const inlineTheme = () =>
    page().executeScript(
      "const s = document.documentElement.style; return Array.from({ length: s.length }, (_, i) => s.item(i)).filter((n) => n.startsWith('--') || n === 'color-scheme')",
      [],
    );
  /** Waits until `read` gives `value`. */
  const until = (/** @type {() => Promise<unknown>} */ read, /** @type {unknown} */ value, /** @type {string} */ what) =>
    waitFor(async () => (await read()) === value, 10_000, what, 50);

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    await addFixtureLibrary(profile, page());
    await element(page(), '[data-zuno="app-shell"]');
  }, 120_000);

  it("paints another built-in theme set through update_settings, through the constructed sheet", async () => {
    const client = page();
    expect(await rootValue("--background")).toBe("#161417");
    const settings = /** @type {any} */ (await invoke(client, "get_settings"));
    await invoke(client, "update_settings", { update: { group: "appearance", value: { ...settings.appearance, activeThemeId: "linen" } } });
    await until(() => rootValue("--background"), "#f6f1e7", "the linen background on the root");
    expect(await rootValue("color-scheme")).toBe("light");
    expect(await inlineTheme()).toEqual([]);
    // WebKitGTK takes the constructed sheets: the theme sits in an adopted `:root` rule.
    expect(
      await client.executeScript("return document.adoptedStyleSheets.some((sheet) => [...sheet.cssRules].some((rule) => rule.selectorText === ':root'))", []),
    ).toBe(true);
  });

  it("applies a rule saved in the Customization tab, and the same file rewritten on disk without a reload", async () => {
    const client = page();
    await client.executeScript(`location.assign('/settings?section=' + encodeURIComponent(JSON.stringify("customization"))); return null;`, []);
    await waitForPage(client);
    // The editor is drawn again for the active theme once the settings are read (it is keyed by
    // the theme), so its field is looked up only once it has loaded its file.
    for (let attempt = 0; ; attempt++) {
      const field = '[data-zuno="user-css-editor"][data-scope="global"] [data-zuno-part="text"]';
      await waitFor(async () => (await client.executeScript("return document.querySelector(arguments[0])?.getAttribute('aria-disabled') === 'false'", [field])) === true, 10_000, "the editor enabled", 100);
      const area = await element(client, field);
      try {
        await client.elementSendKeys(area, "body { outline: 3px solid rgb(1, 2, 3) }");
        break;
      } catch (error) {
        if (attempt >= 2 || !String(error).includes("stale element")) throw error;
      }
    }
    const save = await waitFor(
      () => client.executeScript(`const b = [...document.querySelectorAll('[data-zuno="user-css-editor"][data-scope="global"] button')].find((e) => e.textContent.trim() === "Save"); return b && !b.disabled ? true : undefined;`, []),
      10_000,
      "Save enabled",
      100,
    );
    expect(save).toBe(true);
    await client.executeScript(`[...document.querySelectorAll('[data-zuno="user-css-editor"][data-scope="global"] button')].find((e) => e.textContent.trim() === "Save").click(); return null;`, []);
    await until(outline, "rgb(1, 2, 3)", "the saved rule on the body");

    await client.executeScript("window.__zunoE2eSamePage = true; return null;", []);
    writeFileSync(join(css, "custom.css"), "body { outline: 3px solid rgb(4, 5, 6) }\n");
    await until(outline, "rgb(4, 5, 6)", "the rewritten file on the body");
    expect(await client.executeScript("return window.__zunoE2eSamePage === true", [])).toBe(true);
  });

  it("shows the banner and the default theme in safe mode, and Leave safe mode brings the theme and the rule back", async () => {
    const client = page();
    await invoke(client, "safe_mode_enter");
    await element(client, '[data-zuno="safe-mode-banner"]');
    await until(() => rootValue("--background"), "#161417", "the default theme in safe mode");
    await until(outline, "none", "no user CSS in safe mode");
    await clickUnobscured(client, await element(client, '[data-zuno="safe-mode-banner"] [data-zuno-part="exit"]'));
    await until(() => rootValue("--background"), "#f6f1e7", "the chosen theme back");
    await until(outline, "rgb(4, 5, 6)", "the rule back");
    expect(await client.executeScript("return document.querySelector('[data-zuno=\"safe-mode-banner\"]')", [])).toBeNull();
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});

describe("themes chosen, made and shared in the Appearance tab in the program", () => {
  const suite = programSuite("settings-themes");
  const { profile } = suite;
  const page = () => suite.page();
  const exported = join(profile.home, "shared themes", "noite.zuno-theme");
  /** @param {string} name */
  const rootValue = (name) => page().executeScript("return getComputedStyle(document.documentElement).getPropertyValue(arguments[0]).trim()", [name]);
  const themeIds = async () => /** @type {any} */ (await invoke(page(), "load_themes")).themes.map((/** @type {any} */ theme) => theme.id);
  /** Clicks the element `selector` names once it is there (from the page: the player bar may
   * cover an element scrolled to the bottom edge). */
  const click = async (/** @type {string} */ selector) => {
    await element(page(), selector);
    await page().executeScript("document.querySelector(arguments[0]).click(); return null;", [selector]);
  };
  /** Replaces the text of the field `selector` names by typing, as a user does. */
  const typeInto = async (/** @type {string} */ selector, /** @type {string} */ text) => {
    const field = await element(page(), selector);
    await page().executeScript("document.querySelector(arguments[0]).focus(); return null;", [selector]);
    await page().elementSendKeys(field, `\uE009a\uE009${text}`);
  };
  /** Opens the menu of the card of theme `id` and picks `item`. */
  const pickFromMenu = async (/** @type {string} */ id, /** @type {string} */ item) => {
    await clickUnobscured(page(), await element(page(), `li:has([data-zuno="theme-card"][data-theme-id="${id}"]) button[aria-haspopup="menu"]`));
    await element(page(), '[data-zuno="dropdown-menu"]');
    await clickButton(page(), '[data-zuno="dropdown-menu"]', item);
  };
  const toastShows = (/** @type {string} */ text) =>
    waitFor(
      () => page().executeScript(`return [...document.querySelectorAll('[data-zuno="toast"]')].some((toast) => toast.textContent.includes(arguments[0]))`, [text]),
      20_000,
      `the toast "${text}"`,
      100,
    );

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    await addFixtureLibrary(profile, page());
    mkdirSync(dirname(exported), { recursive: true });
    await page().executeScript(`location.assign('/settings?section=' + encodeURIComponent(JSON.stringify("appearance"))); return null;`, []);
    await waitForPage(page());
    await element(page(), '[data-zuno="theme-card"][data-theme-id="linen"]');
  }, 120_000);

  it("a card clicked stores its id, and the root takes that theme's primary", async () => {
    const linen = /** @type {any} */ (await invoke(page(), "load_themes")).themes.find((/** @type {any} */ theme) => theme.id === "linen");
    await click('[data-zuno="theme-card"][data-theme-id="linen"]');
    await waitFor(async () => /** @type {any} */ (await invoke(page(), "get_settings")).appearance.activeThemeId === "linen", 10_000, "linen stored as the active theme", 100);
    await waitFor(async () => (await rootValue("--primary")) === linen.colors.primary, 10_000, "linen's primary on the root", 50);
  });

  it("a theme created as Noite with a typed background is saved, active and painted", async () => {
    await click('[data-zuno-part="create-theme"]');
    await typeInto('[data-zuno="theme-builder"] input[placeholder="Theme Name"]', "Noite");
    await typeInto('[data-zuno="color-field"][data-token="background"] input[type="text"]', "#102030");
    await clickButton(page(), '[data-zuno="theme-builder"]', "Save Theme");
    await waitFor(async () => (await themeIds()).includes("noite"), 20_000, "noite among the themes", 100);
    const noite = /** @type {any} */ (await invoke(page(), "load_themes")).themes.find((/** @type {any} */ theme) => theme.id === "noite");
    expect(noite).toMatchObject({ name: "Noite", colors: { background: "#102030" } });
    await waitFor(async () => /** @type {any} */ (await invoke(page(), "get_settings")).appearance.activeThemeId === "noite", 10_000, "noite stored as the active theme", 100);
    await waitFor(async () => (await rootValue("--background")) === "#102030", 10_000, "the typed background on the root", 50);
  });

  it("Export… answered with a path in the profile writes the theme there", async () => {
    profile.answerDialogs([exported]);
    await pickFromMenu("noite", "Export…");
    await toastShows("Saved Noite to a file");
    const text = readFileSync(exported, "utf8");
    expect(text).toContain('id = "noite"');
    expect(text).toContain("#102030");
  });

  it("the exported file imported from the theme area shows the rename notice and adds noite-2", async () => {
    profile.answerDialogs([exported]);
    await clickButton(page(), "#setting-theme_builder", "Import a theme file");
    const notice = await waitFor(
      () => page().executeScript(`return document.querySelector('[data-zuno="theme-import-dialog"] [role="status"]')?.textContent ?? null`, []),
      20_000,
      "the rename notice",
      100,
    );
    expect(notice).toContain("“noite-2”");
    await clickButton(page(), '[data-zuno="theme-import-dialog"]', "Import theme");
    await toastShows("Imported Noite");
    await waitFor(async () => (await themeIds()).includes("noite-2"), 20_000, "noite-2 among the themes", 100);
  });

  it("noite-2 deleted comes back with Undo", async () => {
    await element(page(), '[data-zuno="theme-card"][data-theme-id="noite-2"]');
    await pickFromMenu("noite-2", "Delete");
    await waitFor(async () => !(await themeIds()).includes("noite-2"), 20_000, "noite-2 deleted", 100);
    await toastShows("Deleted Noite");
    await clickButton(page(), '[data-zuno="toast"]', "Undo");
    await waitFor(async () => (await themeIds()).includes("noite-2"), 20_000, "noite-2 back", 100);
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});

describe("the rest of the Appearance tab in the program", () => {
  const suite = programSuite("settings-appearance");
  const { profile } = suite;
  const page = () => suite.page();
  const settings = async () => /** @type {any} */ (await invoke(page(), "get_settings"));
  /** Clicks the element `selector` names once it is there (from the page: the player bar may
   * cover an element scrolled to the bottom edge). */
  const click = async (/** @type {string} */ selector) => {
    await element(page(), selector);
    await page().executeScript("document.querySelector(arguments[0]).click(); return null;", [selector]);
  };
  const stored = (/** @type {(all: any) => boolean} */ check, /** @type {string} */ what) =>
    waitFor(async () => check(await settings()), 10_000, what, 100);
  /** A selector of the control of the row labelled `label` in `scope`. */
  const controlOf = async (/** @type {string} */ scope, /** @type {string} */ label) => {
    const id = await waitFor(
      () =>
        page().executeScript(
          `const row = [...document.querySelectorAll(arguments[0] + ' [data-zuno="setting-row"]')].find((each) => each.querySelector('[data-zuno-part="label"]')?.textContent.trim() === arguments[1]);
           return row?.querySelector('[data-zuno-part="label"]').htmlFor || undefined;`,
          [scope, label],
        ),
      10_000,
      `the row ${label}`,
      100,
    );
    const selector = `[id="${id}"]`;
    // In the middle of the view, so that neither the control nor its list lies under the player bar.
    await page().executeScript("document.querySelector(arguments[0]).scrollIntoView({ block: 'center' }); return null;", [selector]);
    return selector;
  };
  const sidebarPaths = () =>
    page().executeScript(`return [...document.querySelectorAll('[data-zuno="sidebar"] [data-zuno-part="item"]')].map((item) => new URL(item.href).pathname)`, []);

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    await addFixtureLibrary(profile, page());
    await page().executeScript(`location.assign('/settings?section=' + encodeURIComponent(JSON.stringify("appearance"))); return null;`, []);
    await waitForPage(page());
    await element(page(), "#setting-background");
  }, 120_000);

  it("Inter as the interface font is stored and leads the root's sans family", async () => {
    await chooseOption(page(), await controlOf("#setting-fonts", "Interface font"), "Inter");
    await stored((all) => all.appearance.fontUi === "inter", "fontUi stored as inter");
    await waitFor(
      async () => /^["']?Inter/.test(await page().executeScript("return getComputedStyle(document.documentElement).getPropertyValue('--font-family-sans').trim()", [])),
      10_000,
      "Inter first in --font-family-sans",
      50,
    );
  });

  it("Albums moved up and Years hidden are stored, and the sidebar shows that order without Years", async () => {
    await click('#setting-layout button[data-entry="albums"][data-dir="up"]');
    await click('#setting-layout [data-zuno-part="entry"][data-entry="years"] [role="switch"]');
    const order = ["home", "albums", "tracks", "artists", "genres", "years", "folders", "playlists", "liked", "history", "time-machine", "health"];
    await stored((all) => JSON.stringify(all.layout.sidebarOrder) === JSON.stringify(order) && JSON.stringify(all.layout.sidebarHidden) === '["years"]', "the order and Years hidden");
    const paths = order.filter((id) => id !== "years").map((id) => `/${id}`);
    await waitFor(async () => {
      const shown = /** @type {string[]} */ (await sidebarPaths()).filter((path) => paths.includes(path));
      return JSON.stringify(shown) === JSON.stringify(paths);
    }, 10_000, "the sidebar in the stored order", 100);
  });

  it("Minimal as the player bar changes the bar's layout", async () => {
    // The bar shows while a song is loaded.
    const [first] = /** @type {any} */ (await invoke(page(), "tracks_page", { args: everyTrack })).rows;
    await invoke(page(), "play_queue", { trackIds: [first.id], startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
    await waitFor(async () => (await attribute(page(), '[data-zuno="player-bar"]', "data-layout")) === "classic", 10_000, "the classic player bar", 100);
    await chooseOption(page(), await controlOf("#setting-layout", "Player bar"), "Minimal");
    await waitFor(async () => (await attribute(page(), '[data-zuno="player-bar"]', "data-layout")) === "minimal", 10_000, "the minimal player bar", 100);
    await invoke(page(), "pause_track");
  });

  it("Reset layout, then Undo, gives back the group as it was", async () => {
    const before = (await settings()).layout;
    await clickButton(page(), "#setting-layout", "Reset layout");
    await stored((all) => all.layout.playerBar === "classic" && all.layout.sidebarHidden.length === 0, "the layout reset");
    await clickButton(page(), '[data-zuno="toast"]', "Undo");
    await stored((all) => JSON.stringify(all.layout) === JSON.stringify(before), "the layout as it was");
  });

  it("Custom Image answered with a PNG shows its preview through the program's scheme", async () => {
    const picture = join(profile.home, "wall.png");
    writeFileSync(picture, tinyPng());
    await click('#setting-background [data-zuno-part="card"][data-value="custom"] input');
    profile.answerDialogs([picture]);
    await clickButton(page(), "#setting-background", "Browse Image");
    const preview = '#setting-background img[data-zuno-part="preview"]';
    await waitFor(
      () => page().executeScript("const img = document.querySelector(arguments[0]); return img !== null && img.complete && img.naturalWidth > 0", [preview]),
      20_000,
      "the background preview loaded",
      100,
    );
    expect(await attribute(page(), preview, "src")).toMatch(/^zuno:\/\/localhost\/background\//);
  });

  it("the power saver switch stores visualizerPowerSaver", async () => {
    await click('[data-zuno="visualizer-power-saver-switch"]');
    await stored((all) => all.appearance.visualizerPowerSaver === true, "the power saver on");
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});

/** A 4 by 4 PNG of one colour, written as the format lays it out. */
function tinyPng() {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (/** @type {Buffer} */ bytes) => {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (/** @type {string} */ type, /** @type {Buffer} */ data) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([length, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(4, 0);
  header.writeUInt32BE(4, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // truecolour
  const rows = Buffer.concat(Array.from({ length: 4 }, () => Buffer.from([0, 200, 40, 90, 200, 40, 90, 200, 40, 90, 200, 40, 90])));
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header), chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

describe("the About tab in the program", () => {
  const suite = programSuite("settings-about");
  const { profile } = suite;
  const page = () => suite.page();
  const online = async () => /** @type {any} */ (await invoke(page(), "get_settings")).online;
  const banner = '[data-zuno="update-banner"]';
  const bannerState = () => attribute(page(), banner, "data-state");

  /** @type {any} */
  let fresh;

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    fresh = await online();
    await addFixtureLibrary(profile, page());
    // The fixture answers the update question; it is asked again here, as on a fresh profile.
    await invoke(page(), "update_settings", { update: { group: "online", value: { ...(await online()), updatesPrompted: false } } });
    await page().executeScript(`location.assign('/settings?section=' + encodeURIComponent(JSON.stringify("about"))); return null;`, []);
    await waitForPage(page());
    await element(page(), "#setting-licenses");
  }, 120_000);

  it("shows get_app_info's version, and the platform as Linux", async () => {
    const info = /** @type {any} */ (await invoke(page(), "get_app_info"));
    await element(page(), '[data-zuno="app-info"]');
    const values = await texts(page(), '[data-zuno="app-info"] [data-zuno-part="value"]');
    expect(values[0]).toBe(info.version);
    expect(values[2]).toMatch(/^Linux · /);
  });

  it("asks on a fresh profile; Turn on… answered no keeps checks off, and Not now stores the answer", async () => {
    const client = page();
    expect(fresh).toMatchObject({ checkUpdates: false, updatesPrompted: false });
    await waitFor(async () => (await bannerState()) === "ask", 10_000, "the banner's question", 100);
    // No in the core's own confirmation.
    profile.answerDialogs(["cancel"]);
    await clickUnobscured(client, await element(client, `${banner} [data-zuno-part="enable"]`));
    await waitFor(
      async () => (await texts(client, '[data-zuno="toast"]')).some((text) => text.includes("Update checks stay off.")),
      10_000,
      "the declined toast",
      100,
    );
    await waitFor(async () => (await online()).updatesPrompted === true, 10_000, "updatesPrompted stored", 100);
    expect((await online()).checkUpdates).toBe(false);
    await waitFor(async () => (await bannerState()) === null, 10_000, "the banner to go", 100);

    // The question back (only checks on is refused by update_settings), then Not now.
    await invoke(client, "update_settings", { update: { group: "online", value: { ...(await online()), updatesPrompted: false } } });
    await waitFor(async () => (await bannerState()) === "ask", 10_000, "the question again", 100);
    await clickUnobscured(client, await element(client, `${banner} [data-zuno-part="dismiss"]`));
    await waitFor(async () => (await online()).updatesPrompted === true, 10_000, "Not now stored", 100);
    expect((await online()).checkUpdates).toBe(false);
  });

  it("counts the licence list's packages, and the filter react lists react with its licence", async () => {
    const client = page();
    const summary = await waitFor(
      async () => (await texts(client, "#setting-licenses p")).find((text) => /^\d[\d,]* packages$/.test(text)),
      10_000,
      "the package count",
      100,
    );
    expect(Number(summary.replace(/\D/g, ""))).toBeGreaterThan(0);
    await client.elementSendKeys(await element(client, '#setting-licenses [data-zuno-part="license-filter"]'), "react");
    const rows = await waitFor(
      async () => {
        const found = await texts(client, '#setting-licenses [data-zuno-part="license-list"] [data-zuno-part="row"]');
        return found.some((text) => text.startsWith("react ")) ? found : undefined;
      },
      10_000,
      "the react row",
      100,
    );
    expect(rows.find((text) => text.startsWith("react "))).toMatch(/MIT$/);
  });

  it("opens the contact dialog for a problem from Report a problem", async () => {
    const client = page();
    await clickUnobscured(client, await element(client, '[data-zuno="about-contact"] [data-zuno-part="problem"]'));
    await waitFor(async () => (await attribute(client, '[data-zuno="contact-panel"]', "data-kind")) === "problem", 10_000, "the problem form", 100);
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});

/**
 * Clicks the button inside `scope` whose text is `text`, with the page's own click (a toast may
 * lie over it for a moment).
 * @param {import("webdriver").Client} client
 */
const clickButton = async (client, scope, text) => {
  const found = await client.executeScript(
    `const button = [...document.querySelectorAll(arguments[0] + " button")].find((each) => each.textContent.trim() === arguments[1]);
     button?.click();
     return button !== undefined;`,
    [scope, text],
  );
  if (!found) throw new Error(`no button "${text}" in ${scope}`);
};

/** @param {import("webdriver").Client} client */
const rootColors = (client) =>
  client.executeScript(
    `const style = getComputedStyle(document.documentElement);
     return ["--background", "--foreground", "--primary"].map((name) => style.getPropertyValue(name).trim());`,
    [],
  );

// Last, since it changes the library: likes, a rating and a playlist saved into a backup from the
// Library tab, taken away, and brought back by a restore that shows the file's contents first.
describe("a backup saved and restored from the Library tab in the program", () => {
  const suite = programSuite("settings-backup");
  const { profile } = suite;
  const page = () => suite.page();
  const dialog = '[data-zuno="backup-restore-dialog"]';
  const file = join(profile.home, "my backups", "zuno-backup.json");
  /** @type {number[]} */
  let ids = [];
  /** @type {string} */
  let themeBefore = "";
  /** @type {string[]} */
  let colorsBefore = [];
  const ratedTracks = async () =>
    /** @type {any} */ (await invoke(page(), "tracks_page", { args: { ...everyTrack, filter: { ...everyTrack.filter, ratingMin: 1 } } })).rows.map((/** @type {any} */ row) => row.id);

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    await addFixtureLibrary(profile, page());
    mkdirSync(dirname(file), { recursive: true });
  }, 120_000);

  it("saves likes, a rating and a playlist into a file whose header is Zuno's", async () => {
    const client = page();
    ids = /** @type {any} */ (await invoke(client, "tracks_page", { args: everyTrack })).rows.map((/** @type {any} */ row) => row.id);
    expect(ids).toHaveLength(24);
    await invoke(client, "favorite_set", { kind: "track", ids: ids.slice(0, 2), liked: true });
    await invoke(client, "rating_set", { ids: [ids[0]], halfStars: 8 });
    await invoke(client, "playlist_create", { name: "Backup test", description: null, trackIds: ids.slice(0, 3) });
    themeBefore = /** @type {any} */ (await invoke(client, "get_settings")).appearance.activeThemeId;
    colorsBefore = await rootColors(client);

    await client.executeScript(`location.assign('/settings?section=' + encodeURIComponent(JSON.stringify("library"))); return null;`, []);
    await waitForPage(client);
    await element(client, "#setting-backup");
    profile.answerDialogs([file]);
    await clickButton(client, "#setting-backup", "Save a backup…");
    await waitFor(
      () => client.executeScript(`return [...document.querySelectorAll('[data-zuno="toast"]')].some((toast) => toast.textContent.includes("Backup saved."))`, []),
      20_000,
      'the toast "Backup saved."',
      100,
    );
    expect(existsSync(file)).toBe(true);
    const header = JSON.parse(readFileSync(file, "utf8"));
    expect(header).toMatchObject({ format: "zuno-data", version: 1 });
    expect(typeof header.createdAtMs).toBe("number");
  });

  it("shows what the file holds after everything was taken away, and restores likes, rating, playlist and settings", async () => {
    const client = page();
    await invoke(client, "favorite_set", { kind: "track", ids: ids.slice(0, 2), liked: false });
    await invoke(client, "rating_set", { ids: [ids[0]], halfStars: 0 });
    const playlist = /** @type {any[]} */ (await invoke(client, "playlist_list")).find((each) => each.name === "Backup test");
    await invoke(client, "playlist_delete", { id: playlist.id });
    const themes = /** @type {any} */ (await invoke(client, "load_themes"));
    const other = themes.bundled.find((/** @type {string} */ id) => id !== themeBefore);
    await invoke(client, "set_active_theme", { id: other });
    expect(/** @type {any} */ (await invoke(client, "favorites_counts")).tracks).toBe(0);

    profile.answerDialogs([file]);
    await clickButton(client, "#setting-backup", "Restore from a backup…");
    await element(client, `${dialog} [data-zuno-part="row"][data-section="likes"]`);
    /** @type {[string, boolean, boolean, string][]} */
    const rows = await client.executeScript(
      `return [...document.querySelectorAll(arguments[0] + ' [data-zuno-part="row"]')].map((row) => {
         const box = row.querySelector("input");
         return [row.querySelector("label").textContent, box.checked, box.disabled, row.querySelector('[data-zuno-part="detail"]').textContent];
       });`,
      [dialog],
    );
    expect(rows.find((row) => row[0] === "Likes")).toEqual(["Likes", true, false, "2 of 2 found in your library"]);
    expect(rows.find((row) => row[0] === "Ratings")).toEqual(["Ratings", true, false, "1 of 1 found in your library"]);
    expect(rows.find((row) => row[0] === "Settings")?.slice(1, 3)).toEqual([false, false]);

    await client.executeScript(`document.querySelector(arguments[0] + ' input[id$="-settings"]').click(); return null;`, [dialog]);
    await clickButton(client, dialog, "Restore");
    const report = await waitFor(
      async () => {
        /** @type {[string, string][]} */
        const found = await client.executeScript(
          `return [...document.querySelectorAll(arguments[0] + ' [data-zuno-part="report"] [data-zuno-part="row"]')].map((row) => [row.querySelector("dt").textContent, row.querySelector("dd").textContent]);`,
          [dialog],
        );
        return found.length > 0 ? found : undefined;
      },
      20_000,
      "the restore's report",
      100,
    );
    expect(report).toEqual(expect.arrayContaining([["Likes", "2"], ["Ratings", "1"], ["Playlists created", "1"]]));
    expect(report.some(([label]) => label === "Settings replaced")).toBe(true);
    await clickButton(client, dialog, "Close");
    await waitFor(async () => (await client.executeScript(`return document.querySelector(arguments[0]) === null`, [dialog])), 10_000, "the dialog to close", 100);
  });

  it("left the library, the settings and the page as they were when the backup was made", async () => {
    const client = page();
    expect(/** @type {any} */ (await invoke(client, "favorites_counts")).tracks).toBe(2);
    expect(await ratedTracks()).toEqual([ids[0]]);
    const playlists = /** @type {any[]} */ (await invoke(client, "playlist_list")).filter((each) => each.name === "Backup test");
    expect(playlists.map((each) => each.trackCount)).toEqual([3]);
    expect(/** @type {any} */ (await invoke(client, "get_settings")).appearance.activeThemeId).toBe(themeBefore);
    await waitFor(async () => JSON.stringify(await rootColors(client)) === JSON.stringify(colorsBefore), 10_000, "the earlier theme's colours", 100);
  });

  it("answers BACKUP_NOTHING_PENDING to a restore with the old token", async () => {
    /** @type {{ ok: boolean, code?: string }} */
    const outcome = await page().executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const choice = { likes: true, ratings: true, overrides: true, labels: true, playlists: true, history: true, settings: true, themes: true };
       // The first backup opened in this run.
       window.__ZUNO_IPC__.invoke("backup_restore", { token: 1, choice }).then(() => done({ ok: true }), (error) => done({ ok: false, code: error?.code }));`,
      [],
    );
    expect(outcome).toEqual({ ok: false, code: "BACKUP_NOTHING_PENDING" });
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});

/**
 * Presses the keys together (modifiers first) and lets them go in reverse order.
 * @param {import("webdriver").Client} client
 * @param {string[]} keys
 */
const chord = async (client, keys) => {
  const down = keys.map((value) => ({ type: "keyDown", value }));
  const up = [...keys].reverse().map((value) => ({ type: "keyUp", value }));
  await client.performActions([{ type: "key", id: "keyboard", actions: [...down, ...up] }]);
  await client.releaseActions();
};
const control = "\uE009";
const shift = "\uE008";
const alt = "\uE00A";
const arrowRight = "\uE014";

describe("the Online tab answered no in the program", () => {
  const suite = programSuite("settings-online-no");
  const { profile } = suite;
  const page = () => suite.page();

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    await addFixtureLibrary(profile, page());
    await page().executeScript(`location.assign('/settings?section=' + encodeURIComponent(JSON.stringify("online"))); return null;`, []);
    await waitForPage(page());
    await element(page(), "#setting-online_cache");
  }, 120_000);

  it("the master switch answered no keeps online.enabled false, and the state line says off", async () => {
    const client = page();
    profile.answerDialogs(["cancel"]);
    await clickUnobscured(client, await element(client, '[data-zuno="online-switch"]'));
    // Asked again meanwhile, the core answers no without a window: the first answer was taken.
    await waitFor(async () => (await attribute(client, '[data-zuno="online-state"]', "data-state")) !== null, 10_000, "the state line", 100);
    expect(await invoke(client, "online_enable")).toBe(false);
    await waitFor(async () => (await attribute(client, '[data-zuno="online-state"]', "data-state")) === "off", 10_000, "the state line back to off", 100);
    expect(/** @type {any} */ (await invoke(client, "get_settings")).online.enabled).toBe(false);
    expect(await texts(client, '[data-zuno="online-state"]')).toEqual(["Online services are off. Zuno is not using the network."]);
    expect(await attribute(client, '[data-zuno="online-switch"]', "aria-checked")).toBe("false");
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});

describe("the Online, Lyrics and Shortcuts tabs in the program", () => {
  const suite = programSuite("settings-online");
  const { profile } = suite;
  const page = () => suite.page();
  const settings = async () => /** @type {any} */ (await invoke(page(), "get_settings"));
  /** Waits until the stored settings pass `probe`. */
  const stored = (probe, what) =>
    waitFor(
      async () => {
        const value = await settings();
        return probe(value) ? value : undefined;
      },
      10_000,
      what,
      100,
    );

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    await addFixtureLibrary(profile, page());
    await page().executeScript(`location.assign('/settings?section=' + encodeURIComponent(JSON.stringify("online"))); return null;`, []);
    await waitForPage(page());
    await element(page(), "#setting-online_cache");
  }, 120_000);

  it("the master switch answered yes stores online.enabled; Lyrics stores its switch, and off stores false", async () => {
    const client = page();
    profile.answerDialogs(["ok"]);
    await clickUnobscured(client, await element(client, '[data-zuno="online-switch"]'));
    await stored((value) => value.online.enabled === true, "online.enabled stored");
    await waitFor(async () => (await attribute(client, '[data-zuno="online-state"]', "data-state")) === "on_none", 10_000, "the state line on, no feature", 100);
    expect(await texts(client, '[data-zuno="online-state"]')).toEqual(["Online services are on, but no feature is selected yet."]);

    await clickUnobscured(client, await element(client, '[data-zuno="online-feature-switch"][data-feature="lyrics"]'));
    await stored((value) => value.online.lyrics === true, "online.lyrics stored");
    await clickUnobscured(client, await element(client, '[data-zuno="online-switch"]'));
    const value = await stored((v) => v.online.enabled === false, "online.enabled off stored");
    expect(value.online.lyrics).toBe(true);
  });

  it("the lyrics timing moved to +0.25 s from the keyboard stores 250 ms, and Search lyrics stores the index switch", async () => {
    const client = page();
    await openTab(client, "Lyrics");
    await element(client, '#setting-lyrics [data-zuno="lyrics-offset-slider"]');
    await client.executeScript("document.querySelector('#setting-lyrics [role=slider]').focus(); return null;", []);
    await pressKey(client, arrowRight, 5);
    await stored((value) => value.lyrics.globalOffsetMs === 250, "lyrics.globalOffsetMs 250");
    expect(await texts(client, '[data-zuno="lyrics-offset-value"]')).toEqual(["+0.25s"]);
    await clickUnobscured(client, await element(client, '[data-zuno="lyrics-search-switch"]'));
    await stored((value) => value.lyrics.indexForSearch === true, "lyrics.indexForSearch stored");
  });

  it("an in-app key Ctrl+Shift+Y for Go to Home is stored and then runs in the window", async () => {
    const client = page();
    await openTab(client, "Shortcuts");
    const row = '[data-zuno-part="shortcut-row"][data-action="navigation.home"]';
    await element(client, row);
    await client.executeScript(`document.querySelector(arguments[0] + ' button').click(); return null;`, [row]);
    await waitFor(async () => (await attribute(client, row, "data-listening")) === "true", 10_000, "the row listening", 100);
    await chord(client, [control, shift, "y"]);
    const value = await stored((v) => v.general.shortcutBindings?.["navigation.home"] !== undefined, "the binding stored");
    expect(value.general.shortcutBindings["navigation.home"]).toEqual(["Ctrl+Shift+Y"]);
    await waitFor(async () => (await attribute(client, row, "data-listening")) === null, 10_000, "the listening to end", 100);
    await chord(client, [control, shift, "y"]);
    await waitFor(async () => (await client.executeScript("return location.pathname", [])) === "/home", 10_000, "the Home screen", 100);
  });

  it("a system-wide Ctrl+Alt+P for Play or pause is stored and reported active", async () => {
    const client = page();
    await client.executeScript(`location.assign('/settings?section=' + encodeURIComponent(JSON.stringify("shortcuts"))); return null;`, []);
    await waitForPage(client);
    const row = '[data-zuno-part="global-row"][data-action="playback.toggle"]';
    await element(client, row);
    await client.executeScript(`document.querySelector(arguments[0] + ' button').click(); return null;`, [row]);
    await waitFor(async () => (await attribute(client, row, "data-listening")) === "true", 10_000, "the row listening", 100);
    await chord(client, [control, alt, "p"]);
    const value = await stored((v) => v.general.globalShortcuts?.["playback.toggle"] !== undefined, "the system-wide key stored");
    expect(value.general.globalShortcuts["playback.toggle"]).toBe("Ctrl+Alt+P");
    const line = await waitFor(
      async () => (await texts(client, `${row} [data-zuno-part="global-status"]`))[0],
      10_000,
      "the key's status line",
      100,
    );
    expect(line).toBe("Active.");
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});
