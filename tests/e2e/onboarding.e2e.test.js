// The first run of the real program on a fresh profile: the wizard shows, its language choice
// turns it Portuguese through the core, its folders step takes the fixture folder through the
// core's folder dialog and follows the scan to the count, the done step reads that count, and
// "Start listening" leads into the shell, on Home. After a restart the shell shows at once; the
// wizard run again from the settings lists the folder and closes on Escape. On a second fresh
// profile the folder chosen in the wizard is removed again, and after a restart the library has
// no folder and no root. The log is checked after every test.
import { beforeAll, describe, expect, it } from "vitest";

import { fixtureLibraryOf } from "./support/library.js";
import { element, elementKey, invoke, pageSettled, waitForPage } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";

const wizard = '[data-zuno="onboarding"]';
const escape = "\uE00C";

/**
 * Clicks the enabled button under `scope` whose text is `name`, waited for.
 * @param {import("webdriver").Client} client
 */
async function clickButton(client, scope, name) {
  const id = await waitFor(
    async () => {
      const found = await client.executeScript(
        "return [...document.querySelectorAll(arguments[0] + ' button')].find((b) => b.textContent.trim() === arguments[1] && !b.disabled) ?? null",
        [scope, name],
      );
      return found?.[elementKey];
    },
    10_000,
    `the button "${name}"`,
    100,
  );
  await client.elementClick(id);
}

/** @param {import("webdriver").Client} client */
const text = (client, selector) => client.executeScript("return document.querySelector(arguments[0])?.textContent ?? null", [selector]);

/** @param {import("webdriver").Client} client */
const step = (client) => client.executeScript("return document.querySelector(arguments[0])?.getAttribute('data-step') ?? null", [wizard]);

/** @param {import("webdriver").Client} client */
async function waitForStep(client, expected) {
  await waitFor(async () => (await step(client)) === expected, 10_000, `the wizard's ${expected} step`, 100);
}

/** @param {import("webdriver").Client} client */
async function press(client, key) {
  await client.performActions([{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: key }, { type: "keyUp", value: key }] }]);
  await client.releaseActions();
}

describe("the first run in the program", () => {
  const suite = programSuite("onboarding");
  const { profile } = suite;
  const page = () => suite.page();
  /** @type {ReturnType<typeof fixtureLibraryOf>} */
  let library;

  beforeAll(() => {
    // Made before the program starts, so no page waits on it.
    library = fixtureLibraryOf(profile);
  });

  it("shows the wizard on a fresh profile, and no shell", async () => {
    suite.run = await startProgram(profile, suite.started());
    const client = page();
    await waitForPage(client);
    await waitForStep(client, "welcome");
    expect(await text(client, `${wizard} h1`)).toBe("Welcome to Zuno");
    expect(await client.executeScript("return document.querySelector('[data-view=\"shell\"]')", [])).toBeNull();
    // No folder yet: nothing, or an empty text.
    expect((await invoke(client, "get_library_path")) || null).toBeNull();
  });

  it("turns Portuguese when Português is chosen on the welcome step", async () => {
    const client = page();
    await client.executeScript(
      `window.__zunoE2eChanged = [];
       window.__ZUNO_IPC__.listen("settings:changed", (message) => window.__zunoE2eChanged.push(message.payload));
       return null;`,
      [],
    );
    await client.elementClick(await element(client, `${wizard} [data-zuno="language-select"]`));
    await client.elementClick(await element(client, '[data-zuno="select-option"][lang="pt-BR"]'));
    await waitFor(
      () => client.executeScript("return window.__zunoE2eChanged.some((payload) => payload?.group === 'general')", []),
      10_000,
      "settings:changed for the general group",
    );
    await waitFor(async () => (await client.executeScript("return document.documentElement.lang", [])) === "pt-BR", 10_000, 'the root\'s lang to become "pt-BR"');
    expect(await text(client, `${wizard} h1`)).toBe("Boas-vindas ao Zuno");
    expect((await invoke(client, "get_settings")).general.language).toBe("pt-BR");
  });

  it("takes the fixture folder on the folders step, shows the reading status, then the count", async () => {
    const client = page();
    await clickButton(client, wizard, "Avançar");
    await waitForStep(client, "folders");
    // Every text the folder list shows from now on, in order.
    await client.executeScript(
      `window.__zunoE2eFolderTexts = [];
       const read = () => {
         const shown = document.querySelector('[data-zuno="onboarding"] [data-zuno-part="folders"]')?.textContent ?? "";
         if (window.__zunoE2eFolderTexts.at(-1) !== shown) window.__zunoE2eFolderTexts.push(shown);
       };
       new MutationObserver(read).observe(document.getElementById("root"), { subtree: true, childList: true, characterData: true });
       return null;`,
      [],
    );
    profile.answerDialogs([library.folder]);
    await clickButton(client, wizard, "Escolher uma pasta");
    const count = `${library.files.length} músicas encontradas`;
    await waitFor(
      async () => String(await text(client, `${wizard} [data-zuno-part="folder-item"]`)).includes(count),
      60_000,
      `the folder with "${count}"`,
      200,
    );
    const texts = /** @type {string[]} */ (await client.executeScript("return window.__zunoE2eFolderTexts", []));
    expect(texts.some((shown) => shown.includes("Lendo suas músicas…"))).toBe(true);
    expect(texts.at(-1)).not.toContain("Lendo suas músicas");
    expect(await text(client, `${wizard} [data-zuno-part="folder-item"] [title]`)).toBe(library.folder);
    expect(await invoke(client, "roots_list")).toEqual([expect.objectContaining({ path: library.folder, enabled: true, trackCount: library.files.length })]);
    expect(await invoke(client, "get_library_path")).toBe(library.folder);
  });

  it("moves to the appearance step, then to done, which reads the fixture count", async () => {
    const client = page();
    await clickButton(client, wizard, "Avançar");
    await waitForStep(client, "appearance");
    await clickButton(client, wizard, "Avançar");
    await waitForStep(client, "done");
    expect(await text(client, `${wizard} [data-zuno-part="done"] p`)).toBe(`${library.files.length} músicas encontradas até agora.`);
  });

  it('closes into the shell at /home on "Start listening", on the Home screen', async () => {
    const client = page();
    await clickButton(client, wizard, "Começar a ouvir");
    await element(client, '[data-view="shell"] [data-zuno="app-shell"]');
    expect(await client.executeScript("return document.querySelector(arguments[0])", [wizard])).toBeNull();
    expect(await client.getUrl()).toBe("zuno-app://localhost/home");
    await element(client, '[data-zuno="main"] [data-zuno="home"]');
    expect(String(await text(client, '[data-zuno="main"]'))).not.toContain("Not Found");
  });

  it("shows the shell at once after a restart, with no wizard", async () => {
    expect(await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run))).toBe(0);
    suite.run = undefined;
    suite.run = await startProgram(profile, suite.started());
    const client = page();
    // What the root first shows once it knows the library folder.
    const first = await waitFor(
      () => client.executeScript("return document.querySelector('#root [data-view]')?.getAttribute('data-view') ?? null", []),
      20_000,
      "the root's first view",
      10,
    );
    expect(first).toBe("shell");
    await waitFor(() => client.executeScript(pageSettled, []), 20_000, "the splash to go", 200);
    expect(await client.executeScript("return document.querySelector(arguments[0])", [wizard])).toBeNull();
  });

  it("runs the wizard again from Settings → General: it starts at welcome, lists the folder and closes on Escape", async () => {
    const client = page();
    await client.elementClick(await element(client, '[data-zuno="top-bar"] button[aria-label="Configurações"]'));
    await element(client, '[data-zuno="settings"] #setting-setup');
    await clickButton(client, "#setting-setup", "Executar a configuração de novo");
    await waitForStep(client, "welcome");
    await clickButton(client, wizard, "Avançar");
    await waitForStep(client, "folders");
    await waitFor(
      async () => (await text(client, `${wizard} [data-zuno-part="folder-item"] [title]`)) === library.folder,
      10_000,
      "the fixture folder in the list",
      100,
    );
    await press(client, escape);
    await element(client, '[data-view="shell"] [data-zuno="settings"]');
    expect(await client.executeScript("return document.querySelector(arguments[0])", [wizard])).toBeNull();
    expect(await client.getUrl()).toBe("zuno-app://localhost/settings");
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});

describe("a folder removed in the first run's wizard", () => {
  const suite = programSuite("onboarding-removal");
  const { profile } = suite;
  const page = () => suite.page();
  /** @type {ReturnType<typeof fixtureLibraryOf>} */
  let library;

  beforeAll(() => {
    library = fixtureLibraryOf(profile);
  });

  it("is chosen, read to its count, then removed: no folder and no root are left", async () => {
    suite.run = await startProgram(profile, suite.started());
    const client = page();
    await waitForPage(client);
    await waitForStep(client, "welcome");
    await clickButton(client, wizard, "Next");
    await waitForStep(client, "folders");
    profile.answerDialogs([library.folder]);
    await clickButton(client, wizard, "Choose a folder");
    const count = `${library.files.length} songs found`;
    await waitFor(
      async () => String(await text(client, `${wizard} [data-zuno-part="folder-item"]`)).includes(count),
      60_000,
      `the folder with "${count}"`,
      200,
    );
    expect(await invoke(client, "get_library_path")).toBe(library.folder);

    await client.elementClick(await element(client, `${wizard} button[aria-label=${JSON.stringify(`Remove ${library.folder}`)}]`));
    await waitFor(async () => (await text(client, `${wizard} [data-zuno-part="folder-item"]`)) === null, 10_000, "the folder to leave the list", 100);
    expect(await invoke(client, "roots_list")).toEqual([]);
    expect((await invoke(client, "get_library_path")) || null).toBeNull();
  });

  it("stays removed after a restart: the wizard shows again with no folder", async () => {
    expect(await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run))).toBe(0);
    suite.run = undefined;
    suite.run = await startProgram(profile, suite.started());
    const client = page();
    await waitForPage(client);
    await waitForStep(client, "welcome");
    expect((await invoke(client, "get_library_path")) || null).toBeNull();
    expect(await invoke(client, "roots_list")).toEqual([]);
    await clickButton(client, wizard, "Next");
    await waitForStep(client, "folders");
    expect(await text(client, `${wizard} [data-zuno-part="folder-item"]`)).toBeNull();
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});
