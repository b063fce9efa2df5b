// The settings screen in the real program: the top bar's Settings button loads the screen's own
// chunk from the embedded assets under the program's policy, its search finds a section by a
// Portuguese word, the General tab's language select turns the page Portuguese through the
// core, and two quick layout changes are both stored across a restart. The log is checked after
// every test.
import { beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { element, elementKey, invoke, waitForPage, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";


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
