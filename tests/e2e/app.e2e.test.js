// The real program in its WebKitGTK window under Xvfb, driven through WebKitWebDriver: first the
// driver itself on MiniBrowser, then the program on one profile, its page checked from inside,
// the fixture library given through the folder dialog and the shell around it, one restart to
// see what the profile kept (the language and the collapsed sidebar), and its clean end. The
// log is checked after every test.
import { beforeAll, describe, expect, it } from "vitest";

import { newSession } from "./support/driver.js";
import { addFixtureLibrary, fixtureLibraryOf } from "./support/library.js";
import { messages, readLog } from "./support/log-check.js";
import { invoke, pageSettled } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { environmentOf, findDescendant, isRunning, waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";
import { windowDecorated, windowViewable } from "./support/window.js";

const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const genericError = "An error occurred. Please try again.";
// The colour tokens of a theme, set by the bootstrap script on the root element.
const colourTokens = [
  "background", "foreground", "card", "card-foreground", "popover", "popover-foreground",
  "primary", "primary-foreground", "secondary", "secondary-foreground", "destructive",
  "destructive-foreground", "muted", "muted-foreground", "accent", "accent-foreground", "border",
  "input", "ring", "sidebar", "sidebar-foreground", "sidebar-accent", "sidebar-border", "player",
  "player-foreground", "success", "warning", "info", "overlay", "scrollbar", "selection",
];

// The sidebar's collapsed state, as the shell shows it.
const sidebarCollapsed = "return document.querySelector('[data-zuno=\"sidebar\"]')?.getAttribute('data-collapsed') ?? null";

/**
 * The colour tokens the root element lacks (each must hold a hex colour): inline from the
 * bootstrap script until the page's theme sheet takes them over, so read as computed.
 * @param {import("webdriver").Client} client
 */
async function missingColours(client) {
  const values = await client.executeScript(
    "const style = getComputedStyle(document.documentElement); return arguments[0].map((t) => style.getPropertyValue('--' + t))",
    [colourTokens],
  );
  return colourTokens.filter((_, i) => !/^#[0-9a-f]{3,8}$/i.test(String(values[i]).trim()));
}

// The default font stacks as the stylesheet writes them and as the page shows them (without the
// families the bootstrap lists as missing), with the widths of a text drawn in each, per style.
const fontStacksScript = `
  const styles = arguments[0];
  const sample = "Álbum 12 — Ärger über naïve façades 3:07 ĳ ß WMwil";
  const rulesOf = (list) => [...list].flatMap((rule) => [rule, ...(rule.cssRules ? rulesOf(rule.cssRules) : [])]);
  const sheetValue = (property) => {
    for (const sheet of document.styleSheets) for (const rule of rulesOf(sheet.cssRules)) {
      const value = rule.style?.getPropertyValue(property).trim();
      if (value) return value;
    }
    return null;
  };
  const context = document.createElement("canvas").getContext("2d");
  const width = (font) => { context.font = font; return context.measureText(sample).width; };
  const root = getComputedStyle(document.documentElement);
  return {
    missing: window.__ZUNO_BOOTSTRAP__?.missingFonts ?? null,
    stacks: ["--font-stack-sans", "--font-stack-mono"].map((property) => {
      const whole = sheetValue(property);
      const shown = root.getPropertyValue(property).trim();
      return { property, whole, shown, widths: styles.map((style) => [style, width(style + " " + whole), width(style + " " + shown)]) };
    }),
  };`;

describe("the program under WebKitWebDriver", () => {
  const suite = programSuite("app");
  const { profile, log } = suite;
  const page = () => suite.page();

  beforeAll(async () => {
    // Made before the program starts, so no page waits on it.
    fixtureLibraryOf(profile);
  });

  it("drives MiniBrowser, which the driver points at itself through WEBKIT_INSPECTOR_SERVER", async () => {
    const session = await newSession(suite.started(), miniBrowser, ["--automation"]);
    try {
      const pid = await waitFor(() => findDescendant(suite.started().busPid, miniBrowser), 10_000, "MiniBrowser");
      expect(environmentOf(pid).WEBKIT_INSPECTOR_SERVER).toMatch(/^(127\.0\.0\.1|localhost):\d+$/);
      await session.navigateTo("data:text/html,<title>self-test</title><p id=p>driven</p>");
      expect(await session.getTitle()).toBe("self-test");
      expect(await session.executeScript("return document.getElementById('p').textContent", [])).toBe("driven");
    } finally {
      await session.deleteSession();
    }
  });

  it("starts the program, whose already-loaded main window the session attaches to", async () => {
    suite.run = await startProgram(profile, suite.started());
    const client = page();
    expect(environmentOf(suite.run.pid).WEBKIT_INSPECTOR_SERVER).toMatch(/^(127\.0\.0\.1|localhost):\d+$/);
    // A view made for the session would show about:blank; the program's own shows its page.
    // The page shell, or the start page its route has already led to.
    expect(await client.getUrl()).toMatch(/^zuno-app:\/\/localhost\/(index\.html|home)$/);
    expect(await client.getWindowHandles()).toHaveLength(1);
    expect(await client.getTitle()).toBe("zuno");
    expect(messages(profile.logs)).toContain("bootstrap complete");
    // The session was told who it drives: the name and the version get_app_info reports.
    const info = await invoke(client, "get_app_info");
    expect(client.capabilities).toMatchObject({ browserName: "zuno", browserVersion: info.version });
  });

  it("ran the page's inline script, in the world the driver's scripts see", async () => {
    // Only the main world holds the page's globals, and the inline script runs only when its
    // hash is in the policy.
    const start = await page().executeScript("return window.__zunoSplashStart", []);
    expect(typeof start).toBe("number");
    expect(Number.isFinite(start)).toBe(true);
  });

  it("carries the active theme's colours on the root element from the bootstrap script", async () => {
    expect(colourTokens).toHaveLength(31);
    expect(await missingColours(page())).toEqual([]);
  });

  it("draws text in the default font stacks without the families the core found missing as in the whole stacks", async () => {
    const stacks = await page().executeScript(fontStacksScript, [["400 14px", "500 14px", "600 18px", "700 24px", "400 11.2px"]]);
    expect(Array.isArray(stacks.missing)).toBe(true);
    expect(stacks.stacks.map((/** @type {any} */ stack) => stack.property)).toEqual(["--font-stack-sans", "--font-stack-mono"]);
    for (const { whole, shown, widths } of stacks.stacks) {
      expect(whole).not.toBeNull();
      const kept = whole.split(",").map((/** @type {string} */ name) => name.trim()).filter((/** @type {string} */ name, /** @type {number} */ i, /** @type {string[]} */ all) => i === all.length - 1 || !stacks.missing.includes(name.replace(/^"(.*)"$/, "$1")));
      expect(shown).toBe(kept.join(", "));
      for (const [style, wholeWidth, shownWidth] of widths) expect({ style, width: shownWidth }).toEqual({ style, width: wholeWidth });
    }
  });

  it("takes the splash away, renders the root and shows the window", async () => {
    await waitFor(() => page().executeScript(pageSettled, []), 20_000, "the splash to go and the root to render", 200);
    await waitFor(() => windowViewable(profile.env, /** @type {number} */ (suite.run?.pid)), 15_000, "the window to be shown");
    expect(messages(profile.logs)).not.toContain("Frontend never reported ready; showing the window anyway");
  });

  it("freezes Object.prototype and refuses inline scripts and eval", async () => {
    const found = await page().executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const frozen = Object.isFrozen(Object.prototype);
       let evaluated;
       try { evaluated = eval("'ran'"); } catch (e) { evaluated = e.name; }
       window.__zunoE2eInline = "not run";
       let violation = null;
       document.addEventListener("securitypolicyviolation", (e) => {
         if (e.violatedDirective.startsWith("script-src")) violation = e.violatedDirective;
       });
       const script = document.createElement("script");
       script.textContent = "window.__zunoE2eInline = 'ran';";
       document.head.appendChild(script);
       const began = Date.now();
       (function poll() {
         if (violation !== null || Date.now() - began > 3000) {
           done({ frozen, evaluated, inline: window.__zunoE2eInline, violation });
         } else {
           setTimeout(poll, 20);
         }
       })();`,
      [],
    );
    expect(found).toEqual({ frozen: true, evaluated: "EvalError", inline: "not run", violation: expect.stringMatching(/^script-src/) });
  });

  it("shows the generic error toast for a rejected promise and logs it", async () => {
    const reason = "e2e: a rejection the test provokes";
    log.expected.push(new RegExp(reason));
    await page().executeScript(
      "setTimeout(() => { Promise.reject(new Error(arguments[0])); }, 0); return null;",
      [reason],
    );
    await waitFor(
      () =>
        page().executeScript(
          `return [...document.querySelectorAll('[data-zuno="toast"][data-variant="error"]')]
             .some((toast) => toast.textContent.includes(arguments[0]))`,
          [genericError],
        ),
      10_000,
      "the generic error toast",
      100,
    );
    await waitFor(
      () => messages(profile.logs).some((text) => typeof text === "string" && text.includes(reason)),
      10_000,
      "the interface error line",
    );
  });

  it("switches the page to Portuguese through update_settings, which a reload keeps", async () => {
    const client = page();
    expect(await client.executeScript("return document.documentElement.lang", [])).toBe("en");
    const settings = await invoke(client, "get_settings");
    await client.executeScript(
      `window.__zunoE2eChanged = [];
       window.__ZUNO_IPC__.listen("settings:changed", (message) => window.__zunoE2eChanged.push(message.payload));
       return null;`,
      [],
    );
    const reply = await invoke(client, "update_settings", {
      update: { group: "general", value: { ...settings.general, language: "pt-BR" } },
    });
    expect(reply.general.language).toBe("pt-BR");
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

    const beforeReload = readLog(profile.logs).length;
    await client.refresh();
    // The splash leaves well after the first commit, so the reloaded page's app_ready has run.
    await waitFor(() => client.executeScript(pageSettled, []), 20_000, "the reloaded page to settle", 200);
    expect(await client.executeScript("return document.documentElement.lang", [])).toBe("pt-BR");
    expect(windowViewable(profile.env, /** @type {number} */ (suite.run?.pid))).toBe(true);
    const errors = readLog(profile.logs).slice(beforeReload).filter((line) => line.level === "ERROR");
    expect(errors.map((line) => line.raw)).toEqual([]);
  });

  it("takes the fixture library through the folder dialog and scans it, announcing the scan", async () => {
    const client = page();
    const { library, path, events } = await addFixtureLibrary(profile, client);
    expect(path).toBe(library.folder);
    expect(library.files).toHaveLength(24);
    const roots = await invoke(client, "roots_list");
    expect(roots).toEqual([expect.objectContaining({ path: library.folder, enabled: true, status: "ok" })]);
    expect((await invoke(client, "get_settings")).library.path).toBe(library.folder);
    // Progress first, then one completion that counts every file the scan looked at: each of
    // the 12 tones as FLAC and as MP3.
    const names = events.map((entry) => entry.event);
    expect(names[0]).toBe("library:scan-progress");
    expect(names.filter((name) => name === "library:scan-complete")).toHaveLength(1);
    expect(names.at(-1)).toBe("library:scan-complete");
    expect(events.at(-1)?.payload).toEqual({ total: 24 });
  });

  it("answers null to root_add when its folder dialog is cancelled", async () => {
    const client = page();
    profile.answerDialogs(["cancel"]);
    expect(await invoke(client, "root_add")).toBeNull();
    expect(await invoke(client, "roots_list")).toHaveLength(1);
  });

  it("frames the current route in the shell, in a window without the system's frame", async () => {
    const client = page();
    const shell = await waitFor(
      () =>
        client.executeScript(
          `const shell = document.querySelector('[data-view="shell"] [data-zuno="app-shell"]');
           return shell && {
             topBar: shell.querySelector('[data-zuno="top-bar"]')?.getAttribute('data-title-bar'),
             sidebar: shell.querySelector('[data-zuno="sidebar"]') !== null,
             route: shell.querySelector('[data-zuno="main"] [data-zuno="route-transition"]') !== null,
             buttons: [...shell.querySelectorAll('[data-zuno="window-controls"] button')].map((b) => b.getAttribute('data-zuno-part')),
           };`,
          [],
        ),
      10_000,
      "the shell",
      100,
    );
    expect(shell).toEqual({ topBar: "custom", sidebar: true, route: true, buttons: ["minimize", "maximize", "close"] });
    // The window opened the page shell by its file name, which leads to the start page.
    expect(await client.getUrl()).toBe("zuno-app://localhost/home");
    expect(windowDecorated(profile.env, /** @type {number} */ (suite.run?.pid))).toBe(false);
    // What the window buttons read when they mounted, answered without a failure; no window
    // manager runs, so it stays false.
    expect(await invoke(client, "window_is_maximized")).toBe(false);
    const failures = readLog(profile.logs).filter((line) => line.fields?.code === "WINDOW_CONTROL_FAILED");
    expect(failures.map((line) => line.raw)).toEqual([]);
  });

  it("collapses the sidebar with Ctrl+B, writing the layout group", async () => {
    const client = page();
    expect(await client.executeScript(sidebarCollapsed, [])).toBe("false");
    await client.performActions([
      {
        type: "key",
        id: "keyboard",
        actions: [
          { type: "keyDown", value: "\uE009" },
          { type: "keyDown", value: "b" },
          { type: "keyUp", value: "b" },
          { type: "keyUp", value: "\uE009" },
        ],
      },
    ]);
    await client.releaseActions();
    await waitFor(async () => (await client.executeScript(sidebarCollapsed, [])) === "true", 10_000, "the sidebar to collapse");
    await waitFor(
      async () => (await invoke(client, "get_settings")).layout.sidebarCollapsed === true,
      10_000,
      "the stored sidebarCollapsed to be true",
    );
  });

  it("starts again in Portuguese after a restart, with the theme's colours on the root", async () => {
    const first = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    expect(await endProgram(profile, first)).toBe(0);
    suite.run = undefined;

    suite.run = await startProgram(profile, suite.started());
    const client = page();
    // The language as the root first holds content: set from the stored setting before the
    // first render, not switched to once the settings arrive.
    const firstRender = await waitFor(
      () =>
        client.executeScript(
          "return document.getElementById('root')?.childElementCount > 0 ? document.documentElement.lang : null",
          [],
        ),
      20_000,
      "the root's first content",
      10,
    );
    expect(firstRender).toBe("pt-BR");
    expect(await missingColours(client)).toEqual([]);
    await waitFor(() => client.executeScript(pageSettled, []), 20_000, "the splash to go", 200);
    await waitFor(() => windowViewable(profile.env, /** @type {number} */ (suite.run?.pid)), 15_000, "the window to be shown");
  });

  it("keeps the sidebar collapsed after the restart", async () => {
    const client = page();
    await waitFor(() => client.executeScript(pageSettled, []), 20_000, "the splash to go", 200);
    expect(await client.executeScript(sidebarCollapsed, [])).toBe("true");
    // Shown from the stored layout, which the restart kept.
    expect((await invoke(client, "get_settings")).layout.sidebarCollapsed).toBe(true);
  });

  it("ends the program with SIGTERM before the session is deleted", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    const status = await endProgram(profile, current);
    suite.run = undefined;
    expect(status).toBe(0);
    expect(isRunning(current.pid)).toBe(false);
  });
});
