// The user stylesheets in the real program: an edit of css/custom.css on disk reaches the page as
// one appearance:changed, also after the whole css folder was removed and made again, and a save
// through the page's own bridge is followed by the change with the saved text; an empty save
// removes the sheet. The page has no stylesheet applier yet, so the test puts the text that
// user_css_get gives on each change into a style element of its own. The log is checked after
// every test.
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { beforeAll, describe, expect, it } from "vitest";

import { invoke, waitForRender } from "./support/page.js";
import { sleep, waitFor } from "./support/processes.js";
import { endProgram, startProgram } from "./support/program.js";
import { programSuite } from "./support/suite.js";

// On every appearance:changed: count it, fetch the sheets and apply the global one.
const applyOnChange = `
  window.__zunoE2eCss = { changes: 0, fetched: [] };
  window.__ZUNO_IPC__.listen("appearance:changed", () => {
    window.__zunoE2eCss.changes += 1;
    window.__ZUNO_IPC__.invoke("user_css_get", {}).then((snapshot) => {
      window.__zunoE2eCss.fetched.push(snapshot.global);
      let style = document.getElementById("zuno-e2e-user-css");
      if (!style) {
        style = document.createElement("style");
        style.id = "zuno-e2e-user-css";
        document.head.appendChild(style);
      }
      style.textContent = snapshot.global ?? "";
    });
  });`;

/** @param {import("webdriver").Client} client */
const heard = (client) =>
  /** @type {Promise<{ changes: number, fetched: (string | null)[] }>} */ (
    client.executeScript("return window.__zunoE2eCss", [])
  );

/** @param {import("webdriver").Client} client */
const outlineColor = (client) =>
  client.executeScript("return getComputedStyle(document.body).outlineColor", []);

describe("user stylesheets in the program", () => {
  const suite = programSuite("user-css");
  const { profile } = suite;
  const page = () => suite.page();
  const css = join(profile.home, ".config/zuno/css");

  /** Waits until the page fetched `text` as the global sheet after a change. */
  const fetchedAfterChange = (/** @type {string | null} */ text, /** @type {string} */ what) =>
    waitFor(async () => (await heard(page())).fetched.at(-1) === text, 10_000, what, 50);

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    await page().executeScript(applyOnChange, []);
  }, 120_000);

  it("applies an edit of custom.css on disk after one appearance:changed", async () => {
    expect(existsSync(join(css, "themes"))).toBe(true);
    writeFileSync(join(css, "custom.css"), "body { outline-color: rgb(1, 2, 3); }\n");
    await waitFor(async () => (await outlineColor(page())) === "rgb(1, 2, 3)", 10_000, "the edited sheet to apply");
    // Well past the quiet time: the burst of the write stayed one event.
    await sleep(600);
    expect((await heard(page())).changes).toBe(1);
  });

  it("hears the folder again after css was removed and made again", async () => {
    rmSync(css, { recursive: true, force: true });
    await fetchedAfterChange(null, "the removal to reach the page");
    mkdirSync(join(css, "themes"), { recursive: true });
    const text = "body { outline-color: rgb(4, 5, 6); }\n";
    writeFileSync(join(css, "custom.css"), text);
    await fetchedAfterChange(text, "the sheet of the new folder to reach the page");
    expect(await outlineColor(page())).toBe("rgb(4, 5, 6)");
    const later = "body { outline-color: rgb(7, 8, 9); }\n";
    writeFileSync(join(css, "custom.css"), later);
    await fetchedAfterChange(later, "a later edit to reach the page");
  });

  it("follows a save through the page's bridge with the saved text, and an empty save removes the sheet", async () => {
    const before = (await heard(page())).changes;
    const text = "  body { outline-color: rgb(10, 11, 12); }  \n";
    expect(await invoke(page(), "user_css_save", { scope: "global", text })).toBeNull();
    await fetchedAfterChange(text, "the saved sheet after its change event");
    expect((await heard(page())).changes).toBeGreaterThan(before);
    expect(readFileSync(join(css, "custom.css"), "utf8")).toBe(text);
    expect(await invoke(page(), "user_css_read", { scope: "global" })).toEqual({ status: "ok", text });

    expect(await invoke(page(), "user_css_save", { scope: "global", text: "" })).toBeNull();
    await fetchedAfterChange(null, "the removed sheet after its change event");
    expect(existsSync(join(css, "custom.css"))).toBe(false);
    expect(await invoke(page(), "user_css_read", { scope: "global" })).toEqual({ status: "missing", text: "" });
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});
