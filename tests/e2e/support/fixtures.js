// The fixture library, made at test time by fixtures/make_fixtures.py (sox, flac, lame and
// Debian's mutagen under /usr/bin/python3): once per CTest run, before the files that use it
// (ZUNO_E2E_FIXTURE_LIBRARY names its manifest), or into a given folder.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const generator = join(dirname(fileURLToPath(import.meta.url)), "../fixtures/make_fixtures.py");

/**
 * Writes the library into `folder`.
 * @param {string} folder
 * @returns {{ folder: string, files: Array<{ path: string, title: string, artist: string,
 *   albumartist: string, album: string, tracknumber: string, date: string, genre: string,
 *   seconds: number, cover: boolean }> }}
 */
export function makeFixtureLibrary(folder) {
  const manifest = execFileSync("/usr/bin/python3", [generator, folder], {
    encoding: "utf8",
    timeout: 60_000,
  });
  return JSON.parse(manifest);
}

/**
 * The library the CTest run made once for every file, read-only to all of them, or undefined
 * when the run made none (a file run on its own).
 * @returns {ReturnType<typeof makeFixtureLibrary> | undefined}
 */
export function sharedFixtureLibrary() {
  const manifest = process.env.ZUNO_E2E_FIXTURE_LIBRARY;
  return manifest ? JSON.parse(readFileSync(manifest, "utf8")) : undefined;
}
