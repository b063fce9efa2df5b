// The real program in its WebKitGTK window under Xvfb, driven through WebKitWebDriver: first the
// driver itself on MiniBrowser, then one start of the program for the whole file, its page
// checked from inside, and its clean end. The log is checked after every test.
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";

import { newSession, startDriver } from "./support/driver.js";
import { checkInterfaceLog, messages } from "./support/log-check.js";
import { abandonProgram, endProgram, startProgram } from "./support/program.js";
import { environmentOf, findDescendant, isRunning, waitFor } from "./support/processes.js";
import { makeProfile, requireServices } from "./support/profile.js";
import { windowViewable } from "./support/window.js";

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

/**
 * Calls a command through the page's own bridge and gives its result (a rejection fails).
 * @param {import("webdriver").Client} client
 */
async function invoke(client, command, args = {}) {
  const outcome = await client.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__ZUNO_IPC__.invoke(arguments[0], arguments[1]).then(
       (value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error?.message ?? error) }));`,
    [command, args],
  );
  if (!outcome.ok) throw new Error(`${command} was refused: ${outcome.error}`);
  return outcome.value;
}

describe("the program under WebKitWebDriver", () => {
  const profile = makeProfile("app");
  const log = { seen: 0, expected: /** @type {RegExp[]} */ ([]), waiting: new Set() };
  /** @type {Awaited<ReturnType<typeof startDriver>>} */
  let driver;
  /** @type {Awaited<ReturnType<typeof startProgram>> | undefined} */
  let run;
  const page = () => {
    if (!run) throw new Error("the program did not start");
    return run.client;
  };

  beforeAll(async () => {
    requireServices();
    driver = await startDriver(profile.env);
  });

  afterEach(() => {
    const failures = checkInterfaceLog(profile.logs, log);
    if (failures.length > 0) throw new Error(failures.join("\n"));
  });

  afterAll(async () => {
    await abandonProgram(run);
    await driver?.stop();
    profile.remove();
  });

  it("drives MiniBrowser, which the driver points at itself through WEBKIT_INSPECTOR_SERVER", async () => {
    const session = await newSession(driver, miniBrowser, ["--automation"]);
    try {
      const pid = await waitFor(() => findDescendant(driver.busPid, miniBrowser), 10_000, "MiniBrowser");
      expect(environmentOf(pid).WEBKIT_INSPECTOR_SERVER).toMatch(/^(127\.0\.0\.1|localhost):\d+$/);
      await session.navigateTo("data:text/html,<title>self-test</title><p id=p>driven</p>");
      expect(await session.getTitle()).toBe("self-test");
      expect(await session.executeScript("return document.getElementById('p').textContent", [])).toBe("driven");
    } finally {
      await session.deleteSession();
    }
  });

  it("starts the program, whose already-loaded main window the session attaches to", async () => {
    run = await startProgram(profile, driver);
    const client = page();
    expect(environmentOf(run.pid).WEBKIT_INSPECTOR_SERVER).toMatch(/^(127\.0\.0\.1|localhost):\d+$/);
    // A view made for the session would show about:blank; the program's own shows its page.
    expect(await client.getUrl()).toBe("zuno-app://localhost/index.html");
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
    const values = await page().executeScript(
      "return arguments[0].map((t) => document.documentElement.style.getPropertyValue('--' + t))",
      [colourTokens],
    );
    expect(colourTokens).toHaveLength(31);
    const missing = colourTokens.filter((_, i) => !/^#[0-9a-f]{3,8}$/i.test(String(values[i]).trim()));
    expect(missing).toEqual([]);
  });

  it("takes the splash away, renders the root and shows the window", async () => {
    await waitFor(
      () =>
        page().executeScript(
          "return document.getElementById('splash-screen') === null && document.getElementById('root').childElementCount > 0",
          [],
        ),
      20_000,
      "the splash to go and the root to render",
      200,
    );
    await waitFor(() => windowViewable(profile.env, /** @type {number} */ (run?.pid)), 15_000, "the window to be shown");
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

  it("ends the program with SIGTERM before the session is deleted", async () => {
    const current = /** @type {NonNullable<typeof run>} */ (run);
    const status = await endProgram(profile, current);
    run = undefined;
    expect(status).toBe(0);
    expect(isRunning(current.pid)).toBe(false);
  });
});
