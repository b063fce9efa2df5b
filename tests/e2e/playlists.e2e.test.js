// Playlists in the real program over the scanned fixture library: three rows of the Tracks screen
// go into a new playlist named in the "Add to playlist" picker, in the order the list shows them;
// adding four rows of which three are there already asks first, and "Skip duplicates" adds the one
// that is new. The program then ends cleanly; the log is checked after every test.
import { beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { element, elementKey, invoke, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";

const table = '[data-zuno="track-table"]';
const picker = '[data-zuno="add-to-playlist"]';
const prompt = '[data-zuno="duplicate-prompt"]';
const shift = "\uE008";
const enter = "\uE007";
const f10 = "\uE03A";

const allTracks = {
  filter: {
    text: null, rootId: null, folder: null, genre: null, yearMin: null, yearMax: null,
    liked: false, lossless: false, ratingMin: null, labelIds: [], missing: "hide",
  },
  sort: "title",
  dir: "asc",
  offset: 0,
  limit: 1000,
};

/** The view indexes of the selected rows drawn, in order. */
const selectedIndexes = (client) =>
  client.executeScript(
    `return [...document.querySelectorAll('[data-zuno="track-row"][aria-selected="true"]')]
       .map((row) => Number(row.getAttribute("data-index"))).sort((a, b) => a - b)`,
    [],
  );

/** The track ids of the Tracks screen in view order, asked of the core with the list's own sort
 * (as the list keeps it in the page's storage; artist, ascending, until it is changed). */
async function viewIds(client) {
  const stored = await client.executeScript("return localStorage.getItem('zuno-track-list-view-storage')", []);
  const state = stored ? JSON.parse(stored).state : {};
  return invoke(client, "tracks_ids", { args: { ...allTracks, sort: state.sortKey ?? "artist", dir: state.sortDir ?? "asc" } });
}

const row = (client, index) => element(client, `[data-zuno="track-row"][data-index="${index}"]`);

/** Clicks row 0, then Shift+clicks row `last`: rows 0 to `last` are selected. */
async function selectFirstRows(client, last) {
  await client.elementClick(await row(client, 0));
  const origin = { [elementKey]: await row(client, last) };
  await client.performActions([
    { type: "key", id: "keyboard", actions: [{ type: "keyDown", value: shift }, { type: "pause" }, { type: "pause" }, { type: "pause" }, { type: "keyUp", value: shift }] },
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [{ type: "pause" }, { type: "pointerMove", origin, x: 0, y: 0 }, { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }, { type: "pause" }],
    },
  ]);
  await client.releaseActions();
  await waitFor(async () => (await selectedIndexes(client)).length === last + 1, 10_000, `rows 0 to ${last} to be selected`, 100);
}

/** Opens the selection's menu from the keyboard (Shift+F10) and picks "Add to playlist…". */
async function openPicker(client) {
  await client.performActions([
    { type: "key", id: "keyboard", actions: [{ type: "keyDown", value: shift }, { type: "keyDown", value: f10 }, { type: "keyUp", value: f10 }, { type: "keyUp", value: shift }] },
  ]);
  await client.releaseActions();
  await waitFor(
    () =>
      client.executeScript(
        `const item = [...document.querySelectorAll('[role="menu"] [role="menuitem"]')].find((i) => i.textContent.trim() === "Add to playlist…");
         if (!item) return false;
         item.click();
         return true;`,
        [],
      ),
    10_000,
    "the menu item Add to playlist…",
    100,
  );
  await waitFor(async () => (await client.findElements("css selector", `${picker} input[type="search"]`)).length === 1, 15_000, "the picker's search", 100);
}

describe("playlists in the program", () => {
  const suite = programSuite("playlists");
  const { profile } = suite;
  const page = () => suite.page();

  const evening = async () => (await invoke(page(), "playlist_list")).find((playlist) => playlist.name === "Evening");
  const itemIds = async (id) => (await invoke(page(), "playlist_items", { id, offset: 0, limit: 500 })).rows.map((item) => item.track.id);

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    const { library } = await addFixtureLibrary(profile, page());
    await waitFor(
      async () => (await invoke(page(), "tracks_ids", { args: allTracks })).length === library.files.length,
      60_000,
      "the scan to list every fixture file",
      500,
    );
    const client = page();
    await client.elementClick(await element(client, '[data-zuno="sidebar"] a[data-zuno-part="item"][href$="/tracks"]'));
    await element(client, `${table} [data-zuno="track-row"][data-index="3"]`);
  }, 120_000);

  it('puts three selected rows into a new playlist named "Evening", in the order the list shows them', async () => {
    const client = page();
    await selectFirstRows(client, 2);
    const selected = (await viewIds(client)).slice(0, 3);
    expect(await selectedIndexes(client)).toEqual([0, 1, 2]);
    await openPicker(client);
    await client.elementSendKeys(await element(client, `${picker} input[type="search"]`), `Evening${enter}`);
    await waitFor(async () => (await evening())?.trackCount === 3, 15_000, "the playlist Evening with 3 tracks", 200);
    expect(await itemIds((await evening()).id)).toEqual(selected);
  });

  it("adding four rows of which three are there asks first; Skip duplicates adds only the new one", async () => {
    const client = page();
    await selectFirstRows(client, 3);
    const selected = (await viewIds(client)).slice(0, 4);
    await openPicker(client);
    await client.elementSendKeys(await element(client, `${picker} input[type="search"]`), `Evening${enter}`);
    const body = await waitFor(
      () => client.executeScript("return document.querySelector(arguments[0] + ' [data-zuno-part=\"body\"]')?.textContent ?? null", [prompt]),
      15_000,
      "the duplicates question",
      100,
    );
    expect(body).toBe('3 of these tracks are already in "Evening".');
    await client.executeScript(
      "[...document.querySelectorAll(arguments[0] + ' button')].find((b) => b.textContent.trim() === 'Skip duplicates').click(); return null;",
      [prompt],
    );
    await waitFor(async () => (await evening())?.trackCount === 4, 15_000, "Evening to hold 4 items", 200);
    // The three that were there, then the new one appended.
    expect(await itemIds((await evening()).id)).toEqual(selected);
  });

  it("ends cleanly", async () => {
    const status = await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run));
    suite.run = undefined;
    expect(status).toBe(0);
  });
});
