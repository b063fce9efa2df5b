// The health report in the real program over a folder made for it: the fixture files, one of them
// copied to a second path (the same content twice), a second encoding of it with the same tags
// and 1 s longer (sox pads it), and a .flac holding garbage (a file the scan cannot read). After
// the first scan one file is deleted and the folder rescanned. The report, asked through the
// page's bridge, shows each finding; forgetting the lost track answers 1 and the page hears
// library:changed.
import { execFileSync } from "node:child_process";
import { copyFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { beforeAll, describe, expect, it } from "vitest";

import { makeFixtureLibrary } from "./support/fixtures.js";
import { invoke, waitForRender } from "./support/page.js";
import { startProgram } from "./support/program.js";
import { waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";

/** Starts listening for `event`; the page keeps what it hears in window.__zunoE2eHeard. */
const listen = (client, event) =>
  client.executeScript(
    `window.__zunoE2eHeard = window.__zunoE2eHeard ?? {};
     window.__zunoE2eHeard[arguments[0]] = 0;
     window.__ZUNO_IPC__.listen(arguments[0], () => { window.__zunoE2eHeard[arguments[0]] += 1; });
     return null;`,
    [event],
  );
const heard = (client, event) => client.executeScript("return window.__zunoE2eHeard?.[arguments[0]] ?? 0", [event]);
/** The keys of a reply in the order the page receives them: the driver's copy of a value need not keep it. */
const replyKeys = (client, command) =>
  client.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__ZUNO_IPC__.invoke(arguments[0], {}).then((value) => done(Object.keys(value)), (error) => done(String(error)));`,
    [command],
  );

describe("the library health report in the program", () => {
  const suite = programSuite("library-health");
  const { profile } = suite;
  const page = () => suite.page();
  const folder = join(profile.home, "health-library");
  /** @type {ReturnType<typeof makeFixtureLibrary>} */
  let library;
  let copy = "";
  let longer = "";
  let garbage = "";
  let lost = "";
  /** @type {any} */
  let report;

  /** Waits for one more library:scan-complete than `before`. */
  const scanAfter = async (before) =>
    waitFor(async () => (await heard(page(), "library:scan-complete")) > before, 60_000, "the scan to complete", 200);

  beforeAll(async () => {
    library = makeFixtureLibrary(folder);
    const original = library.files.find((file) => file.path.endsWith(".flac"));
    if (!original) throw new Error("the fixture library holds no .flac file");
    copy = join(folder, "same-content-copy.flac");
    copyFileSync(original.path, copy);
    longer = join(folder, "second-encoding.flac");
    execFileSync("sox", [original.path, longer, "pad", "0", "1"]);
    garbage = join(folder, "garbage.flac");
    writeFileSync(garbage, Buffer.from("not audio at all, only words ".repeat(200)));
    lost = library.files.filter((file) => file !== original).at(-1)?.path ?? "";

    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    await listen(page(), "library:scan-complete");
    profile.answerDialogs([folder]);
    expect(await invoke(page(), "select_library_folder")).not.toBeNull();
    await scanAfter(0);

    rmSync(lost);
    const [root] = await invoke(page(), "roots_list");
    await invoke(page(), "root_rescan", { id: root.id });
    await scanAfter(1);
    report = await invoke(page(), "library_health_report");
  }, 180_000);

  it("shows the root, the unreadable file, the lost track, both kinds of duplicates and the tags", async () => {
    expect(await replyKeys(page(), "library_health_report")).toEqual([
      "roots",
      "issues",
      "missing",
      "duplicates",
      "incomplete",
    ]);
    expect(report.roots).toEqual([
      expect.objectContaining({ status: "ok", enabled: true, tracks: library.files.length + 1, missing: 1, issues: 1 }),
    ]);
    expect(report.roots[0].lastScan).toEqual(expect.objectContaining({ complete: true }));
    expect(report.issues).toEqual({ total: 1, rows: [expect.objectContaining({ path: garbage, reason: "unsupported" })] });
    expect(report.missing.total).toBe(1);
    expect(report.missing.rows.map((row) => row.path)).toEqual([lost]);
    const kinds = report.duplicates.rows.map((group) => [group.kind, group.members.map((member) => member.path)]);
    expect(kinds).toContainEqual(["sameFile", expect.arrayContaining([copy])]);
    expect(kinds.filter(([kind, paths]) => kind === "sameTags" && paths.includes(longer))).toHaveLength(1);
    expect(report.incomplete).toEqual(expect.objectContaining({ total: expect.any(Number), rows: expect.any(Array) }));
  });

  it("forgets the lost track, and the page hears library:changed", async () => {
    const client = page();
    await listen(client, "library:changed");
    const id = report.missing.rows[0].id;
    expect(await invoke(client, "missing_forget", { ids: [id] })).toBe(1);
    await waitFor(async () => (await heard(client, "library:changed")) > 0, 10_000, "library:changed after the forget", 100);
    const after = await invoke(client, "library_health_report");
    expect(after.missing).toEqual({ total: 0, rows: [] });
    expect(after.roots[0].missing).toBe(0);
  });
});
