// The lyrics search in the real program over two fixture tracks with sidecar lyrics files:
// with the index off the search answers "not enabled"; update_settings switches
// indexForSearch on, and within the wait a phrase of one song finds that song and nothing is
// left pending.
import { copyFileSync, mkdirSync, writeFileSync } from "node:fs";
import { basename, extname, join } from "node:path";
import { beforeAll, describe, expect, it } from "vitest";

import { fixtureLibraryOf } from "./support/library.js";
import { invoke, waitForRender } from "./support/page.js";
import { startProgram } from "./support/program.js";
import { waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";

const songs = [
  "[00:01.00]Something about a river\n[00:03.00]and a train in the night\n",
  "Plain words of another song\nwith nothing of the first\n",
];

describe("the lyrics search in the program", () => {
  const suite = programSuite("lyrics-search");
  const { profile } = suite;
  const page = () => suite.page();
  /** @type {string[]} */
  const titles = [];

  beforeAll(async () => {
    // A library folder of its own: two fixture files, each with its lyrics file beside it.
    const folder = join(profile.home, "lyrics-library");
    mkdirSync(folder, { recursive: true });
    const files = fixtureLibraryOf(profile).files.filter((file) => file.path.endsWith(".flac")).slice(0, 2);
    files.forEach((file, i) => {
      const target = join(folder, basename(file.path));
      copyFileSync(file.path, target);
      writeFileSync(join(folder, basename(file.path, extname(file.path)) + ".lrc"), songs[i]);
      titles.push(file.title);
    });
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    await page().executeScript(
      `window.__zunoE2eScanDone = false;
       window.__ZUNO_IPC__.listen("library:scan-complete", () => { window.__zunoE2eScanDone = true; });
       return null;`,
      [],
    );
    profile.answerDialogs([folder]);
    expect(await invoke(page(), "select_library_folder")).not.toBeNull();
    await waitFor(
      () => page().executeScript("return window.__zunoE2eScanDone", []),
      60_000,
      "library:scan-complete for the lyrics folder",
      100,
    );
  }, 120_000);

  it("finds a song by a phrase once the index is switched on", async () => {
    const client = page();
    expect(await invoke(client, "lyrics_search", { query: "river train", limit: null })).toEqual({
      enabled: false,
      pending: 0,
      hits: [],
    });
    const settings = await invoke(client, "get_settings");
    const reply = await invoke(client, "update_settings", {
      update: { group: "lyrics", value: { ...settings.lyrics, indexForSearch: true } },
    });
    expect(reply.lyrics.indexForSearch).toBe(true);
    const answer = await waitFor(
      async () => {
        const found = await invoke(client, "lyrics_search", { query: "river train", limit: null });
        return found.hits.length > 0 && found.pending === 0 ? found : null;
      },
      30_000,
      "the index to hold both songs",
      250,
    );
    expect(answer.enabled).toBe(true);
    expect(answer.hits).toHaveLength(1);
    expect(answer.hits[0].snippet).toContain("\u0001river\u0002");
    const [row] = await invoke(client, "tracks_by_ids", { ids: [answer.hits[0].trackId] });
    expect(row.title).toBe(titles[0]);
  });
});
