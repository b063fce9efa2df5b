// Opening a data backup in the real program: the page calls backup_open, the scripted open
// dialog answers a prepared file, and the preview comes back under token 1; a cancelled dialog
// answers null, and backup_discard forgets the waiting backup. The log is checked after every
// test.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { beforeAll, describe, expect, it } from "vitest";

import { invoke, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { programSuite } from "./support/suite.js";

const counts = (found, matched) => ({ found, matched });

describe("opening a data backup in the program", () => {
  const suite = programSuite("backups");
  const { profile } = suite;
  const page = () => suite.page();

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
  }, 120_000);

  it("answers the preview of the file the dialog picked", async () => {
    const folder = join(profile.home, "picked");
    mkdirSync(folder, { recursive: true });
    const file = join(folder, "my backup.json");
    writeFileSync(
      file,
      JSON.stringify({
        format: "zuno-data",
        version: 1,
        createdAtMs: 1_700_000_000_000,
        appVersion: "0.1.6",
        settings: { general: {}, General: {} },
        tracks: [{ fileKey: null, path: "/nowhere/a.flac", title: "A", artists: "Ann", album: "", durationMs: 1000 }],
        likes: [{ kind: "track", track: 0, album: null, artist: null, at: 5 }],
        labels: [{ name: "\tRoad trip\n", color: "teal", position: 0, tracks: [0], albums: [] }],
      }),
    );
    profile.answerDialogs([file, "cancel"]);
    const preview = await invoke(page(), "backup_open");
    expect(preview).toEqual({
      token: 1,
      createdAtMs: 1_700_000_000_000,
      appVersion: "0.1.6",
      tracks: counts(1, 0),
      likes: counts(1, 0),
      ratings: counts(0, 0),
      overrides: counts(0, 0),
      labelCount: 1,
      labelAssignments: counts(1, 0),
      folderCount: 0,
      playlistCount: 0,
      playlistItems: counts(0, 0),
      history: counts(0, 0),
      settingsGroups: 1,
      themes: 0,
    });
    expect(await invoke(page(), "backup_open")).toBeNull();
    expect(await invoke(page(), "backup_discard")).toBeNull();
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});
