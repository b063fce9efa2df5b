// The fixture library, made at test time by fixtures/make_fixtures.py (sox, flac, lame and
// Debian's mutagen under /usr/bin/python3).
import { execFileSync } from "node:child_process";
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
