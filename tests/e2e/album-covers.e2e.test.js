// An album's cover chosen by hand in the real program over the fixture library, the dialog
// answered from the answers file: a picture picked for the album with embedded artwork becomes
// its cover, which the page loads through the zuno scheme, the picked file left as it was; going
// back to the files' artwork shows the tracks' own cover again.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { invoke, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";

const allAlbums = {
  text: null, sort: "artist", dir: "asc", offset: 0, limit: 500,
  liked: false, genre: null, yearMin: null, yearMax: null,
};

/** The album's cover as the catalogue reports it ("" for none). */
async function coverOf(/** @type {any} */ client, /** @type {number} */ albumId) {
  const page = await invoke(client, "album_page", { albumId });
  return /** @type {string} */ (page.album.coverHash);
}

/** The cover's thumbnail as the page loads it: its size, or an error. */
function loadCover(/** @type {any} */ client, /** @type {string} */ hash) {
  return client.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const image = new Image();
     image.onload = () => done({ width: image.naturalWidth, height: image.naturalHeight });
     image.onerror = () => done({ error: true });
     image.src = "zuno://localhost/cover/" + encodeURIComponent(arguments[0]) + "?s=256";`,
    [hash],
  );
}

describe("album covers chosen by hand in the program", () => {
  const suite = programSuite("album-covers");
  const { profile } = suite;
  const page = () => suite.page();
  /** @type {number} */
  let albumId;
  /** @type {string} */
  let tracksCover;

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    await addFixtureLibrary(profile, page());
    const album = await waitFor(
      async () => {
        const found = await invoke(page(), "albums_page", { args: allAlbums });
        return found.rows.find((/** @type {any} */ row) => row.coverHash !== "") ?? null;
      },
      60_000,
      "the scan to give an album its embedded cover",
      500,
    );
    albumId = album.albumId;
    tracksCover = album.coverHash;
  }, 120_000);

  it("shows a picked picture as the album's cover and the tracks' artwork again after a revert", async () => {
    const client = page();
    const picture = join(profile.home, "my-cover.png");
    execFileSync("ffmpeg", ["-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
      "color=c=orange:s=300x300,format=rgb24", "-frames:v", "1", "-update", "1", picture]);
    const before = readFileSync(picture);
    profile.answerDialogs([picture]);
    const chosen = await invoke(client, "cover_choose_file", { albumId });
    expect(chosen).toMatch(/^[0-9a-f]{32}\.jpg$/);
    expect(chosen).not.toBe(tracksCover);
    expect(readFileSync(picture)).toEqual(before);
    expect(await coverOf(client, albumId)).toBe(chosen);
    expect(await invoke(client, "cover_options", { albumId })).toMatchObject({ current: chosen, chosen: "user" });
    expect(await loadCover(client, chosen)).toEqual({ width: 256, height: 256 });

    expect(await invoke(client, "cover_revert", { albumId })).toBe(tracksCover);
    expect(await coverOf(client, albumId)).toBe(tracksCover);
    expect(await invoke(client, "cover_options", { albumId })).toMatchObject({ current: tracksCover, chosen: null });
    expect(await loadCover(client, tracksCover)).not.toHaveProperty("error");
  });

  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});
