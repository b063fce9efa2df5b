// The folder view and "Show in folder" in the real program, with a stand-in file manager of
// ours (zuno-file-manager-standin) on the program's own D-Bus session: it owns
// org.freedesktop.FileManager1 and records every call. The library is the fixture files plus a
// CUE sheet that cuts one more FLAC file in two. Through the page's bridge, folders_tree lists
// the generated folders with their counts, track_reveal makes the stand-in record the track's
// file (the FLAC file for a CUE slice), and folder_reveal records the folder.
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, relative, sep } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { makeFixtureLibrary } from "./support/fixtures.js";
import { invoke, waitForRender } from "./support/page.js";
import { startProgram } from "./support/program.js";
import { environmentOf, waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";

const allTracks = {
  filter: {
    text: null, rootId: null, folder: null, genre: null, yearMin: null, yearMax: null,
    liked: false, lossless: false, ratingMin: null, labelIds: [], missing: "hide",
  },
  sort: "title",
  dir: "asc",
  offset: 0,
  limit: 10_000,
};

const cueSheet = `PERFORMER "Cue Band"
TITLE "Cue Album"
FILE "whole.flac" WAVE
  TRACK 01 AUDIO
    TITLE "Cue First"
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    TITLE "Cue Second"
    INDEX 01 00:04:00
`;

describe("the folder tree and Show in folder in the program", () => {
  const suite = programSuite("folders");
  const { profile } = suite;
  const page = () => suite.page();
  const folder = join(profile.home, "folder-library");
  const cueFolder = join(folder, "Cue Band", "Cue Album");
  const records = join(profile.home, "file-manager-calls.jsonl");
  /** @type {ReturnType<typeof makeFixtureLibrary>} */
  let library;
  /** @type {import("node:child_process").ChildProcess | undefined} */
  let standIn;
  let rootId = 0;
  /** @type {Array<{ id: number, title: string, path: string }>} */
  let tracks = [];

  /** The paths the stand-in was asked to show, in order. */
  const shownPaths = () =>
    existsSync(records)
      ? readFileSync(records, "utf8")
          .split("\n")
          .filter((line) => line.length > 0)
          .map((line) => JSON.parse(line))
          .filter((call) => call.method === "ShowItems")
          .map((call) => call.uris.map((uri) => fileURLToPath(uri)))
      : [];

  beforeAll(async () => {
    const program = process.env.ZUNO_E2E_FILE_MANAGER;
    if (!program) throw new Error("ZUNO_E2E_FILE_MANAGER is not set: run the end-to-end tests through ctest");
    library = makeFixtureLibrary(folder);
    mkdirSync(cueFolder, { recursive: true });
    const wav = join(profile.home, "whole.wav");
    execFileSync("sox", ["-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "8", "sine", "330", "vol", "0.4"]);
    execFileSync("flac", ["--silent", "--force", "-o", join(cueFolder, "whole.flac"), wav]);
    writeFileSync(join(cueFolder, "whole.cue"), cueSheet);

    // The stand-in joins the bus of the driver's session, which the program inherits.
    const driverPid = suite.started().driverPid();
    const bus = driverPid === null ? undefined : environmentOf(driverPid).DBUS_SESSION_BUS_ADDRESS;
    if (!bus) throw new Error("the driver's D-Bus session address was not found");
    const ready = join(profile.home, "file-manager-ready");
    standIn = spawn(program, [records, ready], {
      env: { ...profile.env, DBUS_SESSION_BUS_ADDRESS: bus },
      stdio: ["ignore", "ignore", "inherit"],
    });
    await waitFor(() => existsSync(ready), 10_000, "the stand-in file manager to own its name", 50);

    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    await page().executeScript(
      `window.__zunoE2eScans = 0;
       window.__ZUNO_IPC__.listen("library:scan-complete", () => { window.__zunoE2eScans += 1; });
       return null;`,
      [],
    );
    profile.answerDialogs([folder]);
    expect(await invoke(page(), "select_library_folder")).not.toBeNull();
    await waitFor(async () => (await page().executeScript("return window.__zunoE2eScans", [])) > 0, 60_000, "the scan to complete", 200);
    [{ id: rootId }] = await invoke(page(), "roots_list");
    const ids = await invoke(page(), "tracks_ids", { args: allTracks });
    tracks = [];
    for (const id of ids) {
      const details = await invoke(page(), "track_details", { trackId: id });
      tracks.push({ id, title: details.title, path: details.path });
    }
  }, 180_000);

  afterAll(() => {
    standIn?.kill("SIGTERM");
  });

  it("lists the generated folders with their song counts", async () => {
    /** @type {Map<string, number>} */
    const expected = new Map([["Cue Band", 2]]);
    for (const file of library.files) {
      const top = relative(folder, file.path).split(sep)[0];
      expected.set(top, (expected.get(top) ?? 0) + 1);
    }
    const top = await invoke(page(), "folders_tree", { args: { rootId, relPath: "" } });
    expect(top.directTracks).toBe(0);
    expect(top.truncated).toBe(false);
    expect(new Map(top.folders.map((node) => [node.name, node.trackCount]))).toEqual(expected);
    expect(top.folders.every((node) => node.hasChildren)).toBe(true);

    const albums = await invoke(page(), "folders_tree", { args: { rootId, relPath: "Cue Band" } });
    expect(albums.folders).toEqual([{ name: "Cue Album", trackCount: 2, hasChildren: false }]);
    const songs = await invoke(page(), "folders_tree", { args: { rootId, relPath: "Cue Band/Cue Album" } });
    expect(songs).toEqual({ folders: [], directTracks: 2, truncated: false });
  });

  it("shows a track's file, and for a CUE slice the FLAC file it is cut from", async () => {
    const plain = tracks.find((track) => track.path === library.files.find((file) => file.path.endsWith(".flac"))?.path);
    if (!plain) throw new Error("no fixture FLAC track was listed");
    expect(await invoke(page(), "track_reveal", { trackId: plain.id })).toBeNull();
    expect(shownPaths().at(-1)).toEqual([plain.path]);

    const slice = tracks.find((track) => track.title === "Cue Second");
    if (!slice) throw new Error("the CUE sheet's second track was not listed");
    expect(await invoke(page(), "track_reveal", { trackId: slice.id })).toBeNull();
    expect(shownPaths().at(-1)).toEqual([join(cueFolder, "whole.flac")]);
  });

  it("shows a subfolder of the root", async () => {
    const first = library.files[0];
    const albumFolder = relative(folder, join(first.path, ".."));
    expect(await invoke(page(), "folder_reveal", { args: { rootId, relPath: albumFolder } })).toBeNull();
    expect(shownPaths().at(-1)).toEqual([join(folder, albumFolder)]);
  });
});
