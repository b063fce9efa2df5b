// The fixture library given to a running program as a user gives it: the folder dialog of
// select_library_folder answered with the fixture folder, the first scan's events seen by the
// page's listeners, then a reload, after which the page starts with the library folder set
// (before it, a page that found none showed the first-run branch). The update question is
// answered on the way.
import { existsSync } from "node:fs";
import { join } from "node:path";

import { makeFixtureLibrary, sharedFixtureLibrary } from "./fixtures.js";
import { invoke, waitForPage } from "./page.js";
import { waitFor } from "./processes.js";

/** @type {WeakMap<object, ReturnType<typeof makeFixtureLibrary>>} each profile's fixture library */
const made = new WeakMap();

/**
 * The profile's fixture library: the run's shared one, or one made on first use in the
 * profile's home.
 * @param {ReturnType<import("./profile.js").makeProfile>} profile
 */
export function fixtureLibraryOf(profile) {
  let library = made.get(profile);
  if (!library) {
    library = sharedFixtureLibrary();
    if (!library) {
      const folder = join(profile.home, "fixture-library");
      if (existsSync(folder)) throw new Error(`${folder} exists but was not made by fixtureLibraryOf`);
      library = makeFixtureLibrary(folder);
    }
    made.set(profile, library);
  }
  return library;
}

/**
 * @param {ReturnType<import("./profile.js").makeProfile>} profile  the running program's profile
 * @param {import("webdriver").Client} client  the session of the running program
 * @returns {Promise<{ library: ReturnType<typeof makeFixtureLibrary>, path: string,
 *   events: Array<{ event: string, payload: any }> }>}  the folder select_library_folder
 *   answered and the scan events the page received, in order, up to library:scan-complete
 */
export async function addFixtureLibrary(profile, client) {
  const library = fixtureLibraryOf(profile);
  await client.executeScript(
    `window.__zunoE2eScanEvents = [];
     for (const event of ["library:scan-progress", "library:scan-complete"]) {
       window.__ZUNO_IPC__.listen(event, (message) => window.__zunoE2eScanEvents.push({ event, payload: message.payload }));
     }
     return null;`,
    [],
  );
  profile.answerDialogs([library.folder]);
  const path = await invoke(client, "select_library_folder");
  if (path === null) throw new Error("select_library_folder was cancelled: its dialog found no answer");
  const events = await waitFor(
    async () => {
      /** @type {Array<{ event: string, payload: any }>} */
      const seen = await client.executeScript("return window.__zunoE2eScanEvents", []);
      return seen.some((entry) => entry.event === "library:scan-complete") ? seen : null;
    },
    60_000,
    "library:scan-complete after the library folder was chosen",
    100,
  );
  // The update question answered "Not now", as by a user who has used the program before: its
  // banner would lie over the top corner of every screen. The About tab's suite asks it again.
  const { online } = /** @type {any} */ (await invoke(client, "get_settings"));
  await invoke(client, "update_settings", { update: { group: "online", value: { ...online, updatesPrompted: true } } });
  await client.refresh();
  await waitForPage(client, "the page to settle after the reload");
  return { library, path, events };
}

/** `tracks_ids` arguments for every track of the library, in album order, 1,000 at most. */
export const allTracksWindow = {
  filter: { text: null, rootId: null, folder: null, genre: null, yearMin: null, yearMax: null, liked: false, lossless: false, ratingMin: null, labelIds: [], missing: "hide" },
  sort: "album",
  dir: "asc",
  offset: 0,
  limit: 1000,
};
