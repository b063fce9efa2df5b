// Themes in the real program: an edited copy of linen, whose name holds a quotation mark and a
// backslash, saved through the page's own bridge, listed by the catalogue, made active, and the
// window opening in it after a restart. The log is checked after every test.
import { beforeAll, describe, expect, it } from "vitest";

import { invoke, waitForPage, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { programSuite } from "./support/suite.js";

/** @param {import("webdriver").Client} client */
const rootBackground = (client) =>
  client.executeScript(
    "return getComputedStyle(document.documentElement).getPropertyValue('--background').trim()",
    [],
  );

describe("themes in the program", () => {
  const suite = programSuite("themes");
  const { profile } = suite;
  const page = () => suite.page();
  /** @type {Record<string, any>} */
  let edited = {};

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
  }, 120_000);

  it("saves an edited copy of linen through the page's bridge and lists it", async () => {
    const catalog = /** @type {any} */ (await invoke(page(), "load_themes"));
    expect(catalog.bundled).toContain("linen");
    const linen = catalog.themes.find((/** @type {any} */ theme) => theme.id === "linen");
    expect(linen).toBeDefined();
    edited = {
      ...linen,
      id: "my-linen",
      name: 'Linen "quoted" \\ edited',
      colors: { ...linen.colors, background: "#123456" },
    };
    expect(await invoke(page(), "save_theme", { item: edited })).toBe("my-linen");

    const after = /** @type {any} */ (await invoke(page(), "load_themes"));
    expect(after.themes.map((/** @type {any} */ theme) => theme.id)).toContain("my-linen");
    expect(after.themes.find((/** @type {any} */ theme) => theme.id === "my-linen")).toEqual(edited);
  });

  it("opens in the saved theme after set_active_theme and a restart", async () => {
    expect(await invoke(page(), "set_active_theme", { id: "my-linen" })).toBeNull();
    expect(await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run))).toBe(0);
    suite.run = undefined;
    suite.run = await startProgram(profile, suite.started());
    await waitForPage(page());
    expect(await rootBackground(page())).toBe("#123456");
    const catalog = /** @type {any} */ (await invoke(page(), "load_themes"));
    expect(catalog.themes.find((/** @type {any} */ theme) => theme.id === "my-linen")?.name).toBe(edited.name);
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});
