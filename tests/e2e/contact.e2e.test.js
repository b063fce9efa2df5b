// The contact form and the diagnostics file in the real program: the previous run left a crash
// marker, so the shell opens with the crash prompt; its e-mail form gets its draft from the core,
// the crash facts redacted, and the form's "Save diagnostics file…" writes the file through the
// scripted save dialog, with the profile's home folder hidden everywhere in it.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { messages } from "./support/log-check.js";
import { element, invoke, waitForRender } from "./support/page.js";
import { startProgram } from "./support/program.js";
import { waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";

/** @param {import("webdriver").Client} client */
const valueOf = (client, selector) =>
  client.executeScript("return document.querySelector(arguments[0])?.value ?? null", [selector]);

describe("the contact form and the diagnostics file in the program", () => {
  const suite = programSuite("contact");
  const { profile } = suite;
  const page = () => suite.page();

  beforeAll(async () => {
    mkdirSync(profile.logs, { recursive: true });
    writeFileSync(
      join(profile.logs, "crash-marker.json"),
      JSON.stringify({
        version: "0.1.5",
        timestamp: "2026-12-16T09:00:00Z",
        message: `boom in ${profile.home}/Music/a.flac`,
        location: `${profile.home}/src/zuno/core/src/engine.cpp:42:7`,
        thread: "zuno-decode",
        backtrace: "",
      }),
    );
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    // With a library folder the page shows the shell, which holds the crash prompt.
    await addFixtureLibrary(profile, page());
  }, 120_000);

  it("the crash prompt's e-mail form shows the draft the core wrote", async () => {
    const client = page();
    await client.elementClick(await element(client, '[data-zuno="crash-recovery"] [data-zuno-part="report"]'));
    const subject = await waitFor(
      async () => (await valueOf(client, '[data-zuno="crash-recovery"] input[aria-label="Subject"]')) || undefined,
      20_000,
      "the draft's subject",
      100,
    );
    expect(subject).toBe("Zuno 0.1.5 closed unexpectedly");
    const draft = await invoke(client, "contact_draft", { request: { kind: "crash", errorCode: null, includeDetails: true } });
    const keys = await client.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       window.__ZUNO_IPC__.invoke("contact_draft", { request: { kind: "feedback", errorCode: null, includeDetails: false } })
         .then((value) => done(Object.keys(value)), (error) => done(String(error)));`,
      [],
    );
    expect(keys).toEqual(["address", "subject", "body"]);
    expect(draft.subject).toBe(subject);
    expect(draft.body).toContain("Crash: Zuno 0.1.5 at 2026-12-16T09:00:00Z, thread zuno-decode, in ~/src/zuno/core/src/engine.cpp:42:7");
    expect(draft.body).not.toContain(profile.home);
    expect(await client.executeScript('return document.querySelector(\'[data-zuno="crash-recovery"] [data-zuno-part="address"]\').textContent', [])).toBe(
      draft.address,
    );
  });

  it("Save diagnostics file… writes the file where the dialog answers, the home folder hidden", async () => {
    const client = page();
    const target = join(profile.home, "exports", "zuno-diagnostics.txt");
    mkdirSync(join(profile.home, "exports"), { recursive: true });
    // A warning of the interface reaches the log, and so the diagnostics file.
    await invoke(client, "log_ui_message", { level: "warn", message: "contact e2e: a warning of the interface" });
    await waitFor(
      async () => messages(profile.logs).includes("contact e2e: a warning of the interface"),
      10_000,
      "the interface warning in the log",
      100,
    );
    profile.answerDialogs([target]);
    await client.elementClick(await element(client, '[data-zuno="crash-recovery"] [data-zuno-part="diagnostics"] button'));
    await waitFor(async () => existsSync(target), 20_000, "the diagnostics file", 100);
    const text = readFileSync(target, "utf8");
    expect(text.startsWith("Zuno diagnostics\nRead this file before you send it.")).toBe(true);
    expect(text).toMatch(/\nCreated: \d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ\n/);
    expect(text).toContain("\n== Settings ==\n");
    expect(text).toMatch(/\n== Log zuno\.\d{4}-\d\d-\d\d\.log \(most recent part\) ==\n/);
    expect(text).toMatch(/ WARN zuno_ui: contact e2e: a warning of the interface\n/);
    expect(text).not.toContain(profile.home);
  });
});
