// The fixture library as an independent reader (ffprobe) sees it: what the scan of a later
// flow is compared against. Under CTest it is the library the run shares with every file.
import { execFile } from "node:child_process";
import { mkdtempSync, readdirSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { makeFixtureLibrary, sharedFixtureLibrary } from "./support/fixtures.js";

async function probe(path) {
  const { stdout } = await promisify(execFile)(
    "ffprobe",
    ["-v", "error", "-show_entries", "format=duration:format_tags:stream=codec_type", "-of", "json", path],
    { encoding: "utf8" },
  );
  return JSON.parse(stdout);
}

function filesUnder(folder) {
  return readdirSync(folder, { recursive: true })
    .map((name) => join(folder, String(name)))
    .filter((path) => statSync(path).isFile());
}

/** The run's shared library, or one made for this file (removed at its end). */
function libraryUnderTest() {
  const shared = sharedFixtureLibrary();
  if (shared) return shared;
  const folder = mkdtempSync(join(tmpdir(), "zuno-e2e-fixtures-"));
  afterAll(() => rmSync(folder, { recursive: true, force: true }));
  return makeFixtureLibrary(folder);
}

describe("the fixture library", () => {
  const library = libraryUnderTest();
  const { folder } = library;
  /** @type {Map<string, any>} what ffprobe found in each file */
  const probed = new Map();

  beforeAll(async () => {
    // Four at a time: each probe is a process of its own.
    const queue = library.files.map((file) => file.path);
    const worker = async () => {
      for (let path = queue.shift(); path !== undefined; path = queue.shift()) probed.set(path, await probe(path));
    };
    await Promise.all([worker(), worker(), worker(), worker()]);
  });

  it("holds 12 tones in three albums, each as FLAC and MP3, and nothing else", () => {
    expect(library.files).toHaveLength(24);
    expect(filesUnder(folder).sort()).toEqual(library.files.map((file) => file.path).sort());
    expect(new Set(library.files.map((file) => file.album)).size).toBe(3);
    const flac = library.files.filter((file) => file.path.endsWith(".flac")).map((file) => file.title);
    const mp3 = library.files.filter((file) => file.path.endsWith(".mp3")).map((file) => file.title);
    expect(new Set(flac).size).toBe(12);
    expect(mp3.sort()).toEqual(flac.sort());
  });

  it("tags every file as its manifest says, with lengths of 4 to 8 s", () => {
    for (const file of library.files) {
      const found = probed.get(file.path);
      const tags = found.format.tags;
      expect({ path: file.path, title: tags.title, artist: tags.artist, album: tags.album, track: tags.track })
        .toEqual({ path: file.path, title: file.title, artist: file.artist, album: file.album, track: file.tracknumber });
      const seconds = Number(found.format.duration);
      // MP3 frames pad the end by a few milliseconds.
      expect(seconds).toBeGreaterThanOrEqual(file.seconds);
      expect(seconds).toBeLessThan(file.seconds + 0.1);
      expect(file.seconds).toBeGreaterThanOrEqual(4);
      expect(file.seconds).toBeLessThanOrEqual(8);
    }
  });

  it("embeds a cover in exactly one file", () => {
    const withPicture = library.files.filter((file) =>
      probed.get(file.path).streams.some((stream) => stream.codec_type === "video"),
    );
    expect(withPicture.map((file) => file.path)).toEqual(library.files.filter((file) => file.cover).map((file) => file.path));
    expect(withPicture).toHaveLength(1);
  });
});
