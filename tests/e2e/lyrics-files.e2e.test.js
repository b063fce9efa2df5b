// Lyrics files in the real program over the fixture library, the dialogs answered from the
// answers file: a `.lrc` file with a byte order mark, imported for a track, is the user's text
// that lyrics_get shows; exported again, the file holds that text byte for byte, without the
// mark; and a cancelled export writes nothing.
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { invoke, waitForRender } from "./support/page.js";
import { startProgram } from "./support/program.js";
import { waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";

const allTracks = {
  filter: {
    text: null, rootId: null, folder: null, genre: null, yearMin: null, yearMax: null,
    liked: false, lossless: false, ratingMin: null, labelIds: [], missing: "hide",
  },
  sort: "album",
  dir: "asc",
  offset: 0,
  limit: 1000,
};

const text = "[ar:Fixture]\r\n[00:01.00]<00:01.00>First <00:01.60>line\r\n[00:03.00]Second line\r\n";

describe("lyrics files in the program", () => {
  const suite = programSuite("lyrics-files");
  const { profile } = suite;
  const page = () => suite.page();
  /** @type {number} */
  let trackId;
  /** @type {string} */
  let folder;

  beforeAll(async () => {
    folder = join(profile.home, "lyrics-files");
    mkdirSync(folder, { recursive: true });
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    const { library } = await addFixtureLibrary(profile, page());
    const ids = await waitFor(
      async () => {
        const found = await invoke(page(), "tracks_ids", { args: allTracks });
        return found.length === library.files.length ? found : null;
      },
      60_000,
      "the scan to list every fixture file",
      500,
    );
    trackId = ids[0];
  }, 120_000);

  it("imports a file as the user's text and exports it again without its byte order mark", async () => {
    const client = page();
    const source = join(folder, "Fixture Song.LRC");
    writeFileSync(source, Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(text, "utf8")]));
    profile.answerDialogs([source]);
    expect(await invoke(client, "lyrics_import", { trackId })).toBe(true);

    const shown = await invoke(client, "lyrics_get", { trackId, source: null });
    expect(shown.source).toBe("user");
    expect(shown.lyrics.kind).toBe("word");
    expect(shown.lyrics.lines.map((line) => line.text)).toEqual(["First line", "Second line"]);
    expect(shown.alternatives[0]).toEqual({ source: "user", kind: "word" });

    const target = join(folder, "exported.lrc");
    profile.answerDialogs([target]);
    expect(await invoke(client, "lyrics_export", { trackId, source: null })).toBe(true);
    expect(readFileSync(target)).toEqual(Buffer.from(text, "utf8"));

    const before = readdirSync(folder).sort();
    profile.answerDialogs(["cancel"]);
    expect(await invoke(client, "lyrics_export", { trackId, source: "user" })).toBe(false);
    expect(readdirSync(folder).sort()).toEqual(before);
  });

  it("refuses a file that is not UTF-8 and keeps the text it had", async () => {
    const client = page();
    const latin = join(folder, "latin.txt");
    writeFileSync(latin, Buffer.from([0x43, 0x61, 0x66, 0xe9, 0x0a]));
    profile.answerDialogs([latin]);
    await expect(invoke(client, "lyrics_import", { trackId })).rejects.toThrow("the file is not UTF-8 text");
    const shown = await invoke(client, "lyrics_get", { trackId, source: null });
    expect(shown.lyrics.lines.map((line) => line.text)).toEqual(["First line", "Second line"]);
  });
});
