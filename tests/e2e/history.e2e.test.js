// The listening history in the real program over the fixture library, on the null sink: the
// shortest fixture track, played to its end, is on the first history page with its source; the
// page hears collections:changed with the scope "history" when that play is removed, and the
// play is gone from the next page it reads.
import { beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { invoke, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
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

describe("the listening history in the program", () => {
  const suite = programSuite("history");
  const { profile } = suite;
  const page = () => suite.page();
  /** @type {{ id: number, title: string, durationMs: number }} */
  let track;
  /** @type {any} */
  let play;

  beforeAll(async () => {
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
    const rows = await invoke(page(), "tracks_by_ids", { ids });
    track = rows.reduce((shortest, row) => (row.durationMs < shortest.durationMs ? row : shortest));
  }, 120_000);

  it("lists a track played to its end on the first page", async () => {
    const client = page();
    expect(await invoke(client, "history_page", { args: { limit: 100 } })).toEqual({ events: [], tracks: [], next: null });
    await invoke(client, "play_queue", { trackIds: [track.id], startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
    const history = await waitFor(
      async () => {
        const answer = await invoke(client, "history_page", { args: { limit: 100 } });
        return answer.events.length > 0 ? answer : null;
      },
      track.durationMs + 20_000,
      "the play to reach the history",
      250,
    );
    expect(history.events).toHaveLength(1);
    play = history.events[0];
    expect(play).toEqual(expect.objectContaining({ trackId: track.id, completed: true, skipped: false, counted: true, sourceKind: "tracks", sourceId: null }));
    expect(history.tracks.map((row) => row.id)).toEqual([track.id]);
    expect(history.next).toBeNull();
  });

  it("removes that play and the page hears collections:changed for the history", async () => {
    const client = page();
    await client.executeScript(
      `window.__zunoE2eScopes = [];
       window.__ZUNO_IPC__.listen("collections:changed", (message) => window.__zunoE2eScopes.push(message.payload?.scope));
       return null;`,
      [],
    );
    expect(await invoke(client, "history_remove", { eventIds: [play.eventId] })).toBeNull();
    await waitFor(
      () => client.executeScript("return window.__zunoE2eScopes.includes('history')", []),
      10_000,
      "collections:changed with the scope history",
      100,
    );
    expect(await invoke(client, "history_page", { args: { limit: 100 } })).toEqual({ events: [], tracks: [], next: null });
  });

  // The program ends through its own shutdown, so nothing of it outlives the file.
  it("ends cleanly", async () => {
    const current = /** @type {NonNullable<typeof suite.run>} */ (suite.run);
    suite.run = undefined;
    expect(await endProgram(profile, current)).toBe(0);
  });
});
