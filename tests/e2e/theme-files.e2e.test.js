// Theme files and backgrounds in the real program, the dialogs answered from the answers file: a
// theme file imported in two steps through the page's bridge and listed, its name of markup kept
// as text after it is made active and the program restarts, an export written where the dialog
// says, and a picture of the user's own stored and loaded by the page through the zuno scheme.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { beforeAll, describe, expect, it } from "vitest";

import { invoke, waitForPage, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { programSuite } from "./support/suite.js";

const markupName = "</script><style>";

/** A theme file of the 25 required colours, the background blue, under `id` and `name`. */
function themeFile(/** @type {string} */ id, /** @type {string} */ name) {
  const colours = [
    "background", "foreground", "card", "card-foreground", "popover", "popover-foreground",
    "primary", "primary-foreground", "secondary", "secondary-foreground", "destructive",
    "destructive-foreground", "muted", "muted-foreground", "accent", "accent-foreground",
    "border", "input", "ring", "sidebar", "sidebar-foreground", "sidebar-accent",
    "sidebar-border", "player", "player-foreground",
  ];
  const lines = [
    "schema_version = 2",
    `id = "${id}"`,
    `name = ${JSON.stringify(name)}`,
    'radius = "0.5rem"',
    'layout = { leftSidebar = ["library"], rightSidebar = ["queue"] }',
    "",
    "[colors]",
    ...colours.map((token) => `"${token}" = "${token === "background" ? "#204060" : "#f0f0f0"}"`),
  ];
  return `${lines.join("\n")}\n`;
}

describe("theme files and backgrounds in the program", () => {
  const suite = programSuite("theme-files");
  const { profile } = suite;
  const page = () => suite.page();

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
  }, 120_000);

  it("imports a theme file in two steps and lists it", async () => {
    const picked = join(profile.home, "gift.zuno-theme");
    writeFileSync(picked, themeFile("gift", markupName));
    profile.answerDialogs([picked]);
    const preview = /** @type {any} */ (await invoke(page(), "theme_import_open"));
    expect(preview).toMatchObject({ token: 1, sourceFile: "gift.zuno-theme", saveAs: "gift", renamed: false });
    expect(preview.theme.name).toBe(markupName);
    expect(await invoke(page(), "theme_import_confirm", { token: preview.token })).toBe("gift");
    const catalog = /** @type {any} */ (await invoke(page(), "load_themes"));
    expect(catalog.themes.find((/** @type {any} */ theme) => theme.id === "gift")?.name).toBe(markupName);
  });

  it("keeps a name of markup as text once the theme is active after a restart", async () => {
    expect(await invoke(page(), "set_active_theme", { id: "gift" })).toBeNull();
    expect(await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run))).toBe(0);
    suite.run = undefined;
    suite.run = await startProgram(profile, suite.started());
    await waitForPage(page());
    const background = await page().executeScript(
      "return getComputedStyle(document.documentElement).getPropertyValue('--background').trim()",
      [],
    );
    expect(background).toBe("#204060");
    // A name that broke out of a script would leave a style element holding the text after it.
    const made = await page().executeScript(
      `return [...document.querySelectorAll("style, script")]
         .filter((element) => /^\\s*["',}\\]]/.test(element.textContent ?? "")).length`,
      [],
    );
    expect(made).toBe(0);
    const catalog = /** @type {any} */ (await invoke(page(), "load_themes"));
    expect(catalog.themes.find((/** @type {any} */ theme) => theme.id === "gift")?.name).toBe(markupName);
  });

  it("exports a theme to the chosen file", async () => {
    const target = join(profile.home, "exported.zuno-theme");
    profile.answerDialogs([target]);
    expect(await invoke(page(), "theme_export", { id: "gift" })).toBe(true);
    expect(existsSync(target)).toBe(true);
    const text = readFileSync(target, "utf8");
    expect(text.startsWith("schema_version = 2\n")).toBe(true);
    expect(text).toContain('id = "gift"');
  });

  it("stores a picture of the user's own and serves it to the page", async () => {
    const picture = join(profile.home, "wall.png");
    execFileSync("ffmpeg", ["-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=purple:s=320x200,format=rgb24",
      "-frames:v", "1", "-update", "1", picture]);
    profile.answerDialogs([picture]);
    const id = /** @type {string} */ (await invoke(page(), "select_custom_background"));
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\.jpg$/);
    const loaded = /** @type {any} */ (
      await page().executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         const image = new Image();
         image.onload = () => done({ width: image.naturalWidth, height: image.naturalHeight });
         image.onerror = () => done({ error: true });
         image.src = "zuno://localhost/background/" + encodeURIComponent(arguments[0]);`,
        [id],
      )
    );
    expect(loaded).toEqual({ width: 320, height: 200 });
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});
