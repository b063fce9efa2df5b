// The Tracks screen in the real program over the scanned fixture library: the sidebar's Library
// entry opens it with every fixture track counted, an artist filter narrows the list, the Title
// header sorts it, and a double click plays a row on the null sink. Ctrl+I shows the playing
// track's details from the core in the side panel. Then the metadata dialog retitles a row (the
// list shows it, a rescan keeps it, no file changes) and the label picker labels every shown
// row at once. Rows dragged with the pointer and lifted from the keyboard change nothing where
// no place takes them. The log is checked after every test.
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";

import { beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { element, elementKey, invoke, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";

const table = '[data-zuno="track-table"]';
const filterBox = '[data-zuno="track-list-toolbar"] [data-zuno-part="filter"]';
const bar = '[data-zuno="player-bar"]';
const inspector = '[data-zuno="track-inspector"]';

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

/** The titles of the rows drawn, in order (each row's play button names its title). */
const shownTitles = (client) =>
  client.executeScript(
    `return [...document.querySelectorAll('[data-zuno="track-row"]')]
       .map((row) => row.querySelector('[data-zuno-part="play"]').getAttribute("aria-label").replace(/^Play /, ""))`,
    [],
  );

const rowCount = async (client) => Number(await client.executeScript("return document.querySelector(arguments[0])?.getAttribute('aria-rowcount') ?? 0", [table])) - 1;

const text = (client, selector) => client.executeScript("return document.querySelector(arguments[0])?.textContent ?? null", [selector]);

/** A real double click in the middle of the element. */
async function doubleClick(client, id) {
  const origin = { [elementKey]: id };
  await client.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", origin, x: 0, y: 0 },
        { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 },
        { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
  await client.releaseActions();
}

const control = "\uE009";
const shift = "\uE008";

/** A real right click in the middle of the element. */
async function contextClick(client, id) {
  await client.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", origin: { [elementKey]: id }, x: 0, y: 0 },
        { type: "pointerDown", button: 2 },
        { type: "pointerUp", button: 2 },
      ],
    },
  ]);
  await client.releaseActions();
}

/** Ctrl+A in the list, which takes its keys on the table itself: every row is selected. */
async function selectAll(client) {
  await client.executeScript("document.querySelector(arguments[0]).focus(); return null;", [table]);
  await client.performActions([
    {
      type: "key",
      id: "keyboard",
      actions: [{ type: "keyDown", value: control }, { type: "keyDown", value: "a" }, { type: "keyUp", value: "a" }, { type: "keyUp", value: control }],
    },
  ]);
  await client.releaseActions();
}

/** Clicks the open context menu's item of that text. */
const pickMenuItem = (client, label) =>
  waitFor(
    () =>
      client.executeScript(
        `const item = [...document.querySelectorAll('[role="menu"] [role="menuitem"]')].find((i) => i.textContent.trim() === arguments[0]);
         if (!item) return false;
         item.click();
         return true;`,
        [label],
      ),
    10_000,
    `the menu item ${label}`,
    100,
  );

/** Clicks the button of that text inside `scope`. */
const clickButton = (client, scope, label) =>
  waitFor(
    () =>
      client.executeScript(
        `const button = [...(document.querySelector(arguments[0])?.querySelectorAll('button') ?? [])].find((b) => b.textContent.trim() === arguments[1] && !b.disabled);
         if (!button) return false;
         button.click();
         return true;`,
        [scope, label],
      ),
    10_000,
    `the button ${label}`,
    100,
  );

const liveRegion = '[id^="DndLiveRegion"]';
const alt = "\uE00A";
const returnKey = "\uE006";
const escape = "\uE00C";

/** The indexes of the selected rows drawn. */
const selectedRows = (client) =>
  client.executeScript(
    `return [...document.querySelectorAll('[data-zuno="track-row"][aria-selected="true"]')].map((row) => Number(row.getAttribute("data-index")))`,
    [],
  );

/** Presses the element's middle and moves the pointer down by `dy` px in steps of 5 px or less,
 * keeping the button down. */
async function pressAndMove(client, id, dy) {
  const steps = [];
  for (let moved = 0; moved < dy; moved += 5) steps.push({ type: "pointerMove", origin: "pointer", x: 0, y: Math.min(5, dy - moved), duration: 30 });
  await client.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [{ type: "pointerMove", origin: { [elementKey]: id }, x: 0, y: 0 }, { type: "pointerDown", button: 0 }, ...steps],
    },
  ]);
}

async function release(client) {
  await client.performActions([{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions: [{ type: "pointerUp", button: 0 }] }]);
  await client.releaseActions();
}

const spoken = (client) => client.executeScript("return document.querySelector(arguments[0])?.textContent ?? ''", [liveRegion]);

const sha256 = (path) => createHash("sha256").update(readFileSync(path)).digest("hex");

describe("the Tracks screen in the program", () => {
  const suite = programSuite("tracks");
  const { profile } = suite;
  /** @type {Awaited<ReturnType<typeof addFixtureLibrary>>["library"]} */
  let library;
  /** The fixture artist the filter narrows to, and the titles of its files in title order. */
  let artist = "";
  let artistTitles = /** @type {string[]} */ ([]);
  let playing = /** @type {{ id: number, title: string } | undefined} */ (undefined);
  const page = () => suite.page();

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    // The library is given while the first page's splash may still show: the reload after it
    // waits until the page settles.
    await waitForRender(page(), "the first page to render");
    ({ library } = await addFixtureLibrary(profile, page()));
    artist = library.files[library.files.length - 1].artist;
    artistTitles = library.files
      .filter((file) => file.artist === artist)
      .map((file) => file.title)
      .sort((a, b) => a.localeCompare(b));
    await waitFor(
      async () => (await invoke(page(), "tracks_ids", { args: allTracks })).length === library.files.length,
      60_000,
      "the scan to list every fixture file",
      500,
    );
  }, 120_000);

  it("opens from the sidebar's Library entry and lists every fixture track with their count", async () => {
    const client = page();
    await client.elementClick(await element(client, '[data-zuno="sidebar"] a[data-zuno-part="item"][href$="/tracks"]'));
    await waitFor(async () => (await rowCount(client)) === library.files.length, 15_000, "the table to count every fixture track", 100);
    expect(await client.executeScript("return location.pathname", [])).toBe("/tracks");
    const titles = new Set(library.files.map((file) => file.title));
    const shown = await shownTitles(client);
    expect(shown.length).toBeGreaterThan(0);
    expect(shown.filter((title) => !titles.has(title))).toEqual([]);
  });

  it('narrows the list with the filter "artist:…" and sorts it by title', async () => {
    const client = page();
    const query = `artist:"${artist}"`;
    const address = () => client.executeScript("return new URLSearchParams(location.search).get('q')", []);
    await client.elementSendKeys(await element(client, filterBox), query);
    // The filter follows the keys as they arrive, and a part of the text ('artist:"Ana') can
    // narrow the list as far already: the address must have gone past every such part too.
    await waitFor(
      async () => {
        if ((await rowCount(client)) !== artistTitles.length) return false;
        const written = await address();
        return written !== null && (written === query || !query.startsWith(written));
      },
      15_000,
      "the list to narrow to the artist and the address to take the whole filter",
      100,
    ).catch(async (error) => {
      throw new Error(`${error.message}: the list counts ${await rowCount(client)} rows under the address ${JSON.stringify(await address())}`);
    });
    // The router writes a text that is no JSON as it is.
    expect(await address()).toBe(query);
    // Keys sent as fast as the driver types are all kept in the box, and the list is the core's
    // answer for the whole text.
    expect(await client.executeScript("return document.querySelector(arguments[0]).value", [filterBox])).toBe(query);
    const matching = await invoke(client, "tracks_ids", { args: { ...allTracks, filter: { ...allTracks.filter, text: query } } });
    expect(await rowCount(client)).toBe(matching.length);
    await client.elementClick(await element(client, `${table} [role="columnheader"]:nth-child(2) button`));
    await waitFor(
      async () => (await client.executeScript("return document.querySelector(arguments[0])?.getAttribute('aria-sort')", [`${table} [role="columnheader"]:nth-child(2)`])) === "ascending",
      10_000,
      "the Title column to sort ascending",
      100,
    );
    await waitFor(async () => JSON.stringify(await shownTitles(client)) === JSON.stringify(artistTitles), 10_000, "the rows in title order", 100);
  });

  it("plays a row on a double click: the player bar shows it and the position moves", async () => {
    const client = page();
    const rows = await client.findElements("css selector", '[data-zuno="track-row"]');
    // A busy machine can space the two presses further apart than a double click allows, and the
    // page then sees two single clicks: the double click is sent again, at most twice more.
    const barShowsRow = async () => (await text(client, `${bar} [data-zuno-part="title"]`)) === artistTitles[0];
    for (let attempt = 1; ; ++attempt) {
      await doubleClick(client, rows[0][elementKey]);
      if (attempt === 3) {
        await waitFor(barShowsRow, 15_000, "the row's title in the player bar", 100);
        break;
      }
      if (await waitFor(barShowsRow, 6_000, "the row's title in the player bar", 100).then(() => true, () => false)) break;
    }
    const engine = await waitFor(
      async () => {
        const state = await invoke(client, "get_audio_state");
        return state.status === "playing" && state.positionMs > 0 ? state : null;
      },
      10_000,
      "the position to move",
      100,
    );
    playing = { id: engine.currentTrackId, title: artistTitles[0] };
    await waitFor(async () => (await text(client, `${bar} [data-zuno-part="time"]`)) !== "0:00", 10_000, "the seek bar's time to move", 100);
  });

  // ---- The track inspector (built on its own branch): the playing track's real details on Ctrl+I.
  it("shows the playing track's real details on Ctrl+I (format, sample rate, path)", async () => {
    const client = page();
    expect(playing).toBeDefined();
    const details = await invoke(client, "track_details", { trackId: playing.id });
    // The core's details are those of the fixture file that plays.
    const extension = details.path.slice(details.path.lastIndexOf("."));
    const file = library.files.find((entry) => entry.title === playing.title && entry.path.endsWith(extension));
    expect(file).toBeDefined();
    expect(file.path === details.path || file.path.endsWith(`/${details.path}`)).toBe(true);
    expect(details.technical.sampleRateHz).toBe(44_100);

    await client.executeScript("document.activeElement?.blur(); return null", []);
    await client.performActions([
      {
        type: "key",
        id: "keyboard",
        actions: [{ type: "keyDown", value: control }, { type: "keyDown", value: "i" }, { type: "keyUp", value: "i" }, { type: "keyUp", value: control }],
      },
    ]);
    await client.releaseActions();
    const shown = await waitFor(
      async () => {
        const all = await text(client, inspector);
        return all && all.includes(details.path) ? all : null;
      },
      15_000,
      "the inspector to show the file's path",
      100,
    );
    expect(shown).toContain("Technical");
    expect(shown).toContain("44.1 kHz");
    expect(shown.toLowerCase()).toContain(String(details.technical.codec).toLowerCase());
  });

  // ---- Dragging rows: WebKitGTK's own pointer events and keys, with no drop target on the screen.
  // They run before any right click: WebKitGTK keeps the secondary button pressed after the
  // driver's right click, and a press of the main button then comes as a chorded pointer move.
  it("drags the selected rows with the pointer: the chip shows, the drop lands nowhere, nothing changes", async () => {
    const client = page();
    const selected = await selectedRows(client);
    expect(selected.length).toBeGreaterThanOrEqual(1);
    const queue = await invoke(client, "get_queue_state");
    const first = await element(client, `[data-zuno="track-row"][data-index="${selected[0]}"]`);
    await pressAndMove(client, first, 20);
    const label = await waitFor(
      () => client.executeScript("return document.querySelector('[data-zuno=\"drag-overlay\"] [data-zuno-part=\"label\"]')?.textContent ?? null", []),
      10_000,
      "the drag chip while the pointer moves",
      50,
    );
    const what = selected.length === 1 ? "1 track" : `${selected.length} tracks`;
    expect(label).toBe(what);
    await release(client);
    await waitFor(
      async () => (await spoken(client)) === `Dropped ${what} outside any drop target. Nothing changed.`,
      10_000,
      "the drop to be announced",
      100,
    ).catch(async (error) => {
      throw new Error(`${error.message}: the live region says ${JSON.stringify(await spoken(client))}`);
    });
    expect(await client.executeScript("return document.querySelector('[data-zuno=\"drag-overlay\"]') === null", [])).toBe(true);
    expect(await selectedRows(client)).toEqual(selected);
    expect(await invoke(client, "get_queue_state")).toEqual(queue);
  });

  it("takes a press that moves 3 px as a click, and lifts the active row on Alt+Enter until Escape", async () => {
    const client = page();
    // The row by its index: the list draws its rows in whatever order it recycles them.
    const second = await element(client, '[data-zuno="track-row"][data-index="1"]');
    await pressAndMove(client, second, 3);
    await release(client);
    await waitFor(async () => JSON.stringify(await selectedRows(client)) === "[1]", 10_000, "the pressed row to be selected alone", 100).catch(
      async (error) => {
        throw new Error(`${error.message}: the selected rows are ${JSON.stringify(await selectedRows(client))}`);
      },
    );
    expect(await client.executeScript("return document.querySelector('[data-zuno=\"drag-overlay\"]') === null", [])).toBe(true);

    await client.executeScript("document.querySelector(arguments[0]).focus(); return null;", [table]);
    await client.performActions([
      {
        type: "key",
        id: "keyboard",
        actions: [{ type: "keyDown", value: alt }, { type: "keyDown", value: returnKey }, { type: "keyUp", value: returnKey }, { type: "keyUp", value: alt }],
      },
    ]);
    await client.releaseActions();
    await waitFor(
      async () => (await spoken(client)).startsWith("Picked up 1 track."),
      10_000,
      "Alt+Enter to lift the row",
      100,
    ).catch(async (error) => {
      throw new Error(`${error.message}: the live region says ${JSON.stringify(await spoken(client))}`);
    });
    await client.performActions([{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: escape }, { type: "keyUp", value: escape }] }]);
    await client.releaseActions();
    await waitFor(async () => (await spoken(client)) === "Cancelled. 1 track stays where it was.", 10_000, "Escape to cancel the drag", 100);
    expect(await selectedRows(client)).toEqual([1]);
  });

  // ---- Tag edits and labels, kept in the library database only.
  it("retitles a row in the metadata dialog: the list shows it, a rescan keeps it, no file changes", async () => {
    const client = page();
    const before = library.files.map((file) => sha256(file.path));
    const retitled = "Retitled by hand";
    const first = await element(client, '[data-zuno="track-row"][data-index="0"]');
    await client.elementClick(first);
    await contextClick(client, first);
    await pickMenuItem(client, "Edit metadata…");
    const titleInput = '[data-zuno="metadata-edit"] [data-zuno-part="field"][data-field="title"] input';
    await waitFor(async () => (await client.findElements("css selector", titleInput)).length === 1, 15_000, "the dialog's title field", 100);
    // The field's text is replaced as an input event would replace it (the page's field is a
    // controlled one), then the dialog is saved with its own button.
    await client.executeScript(
      `const input = document.querySelector(arguments[0]);
       Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, arguments[1]);
       input.dispatchEvent(new Event("input", { bubbles: true }));
       return null;`,
      [titleInput, retitled],
    );
    await waitFor(async () => (await client.executeScript("return document.querySelector(arguments[0]).value", [titleInput])) === retitled, 10_000, "the typed title", 100);
    await clickButton(client, '[data-zuno="metadata-edit"]', "Save");
    await waitFor(async () => (await client.executeScript("return document.querySelector(arguments[0]) === null", ['[data-zuno="metadata-edit"]'])) === true, 10_000, "the dialog to close", 100);
    await waitFor(async () => (await shownTitles(client)).includes(retitled), 10_000, "the list to show the new title", 100).catch(async (error) => {
      const titles = (await invoke(client, "tracks_page", { args: { ...allTracks, limit: 500 } })).rows.map((row) => row.title);
      throw new Error(`${error.message}: the list shows ${JSON.stringify(await shownTitles(client))}, the core holds ${JSON.stringify(titles)}`);
    });

    const edited = (await invoke(client, "tracks_page", { args: { ...allTracks, limit: 500 } })).rows.filter((row) => row.title === retitled);
    expect(edited).toHaveLength(1);
    await client.executeScript(
      `window.__zunoE2eScans = 0;
       window.__ZUNO_IPC__.listen("library:scan-complete", () => { window.__zunoE2eScans += 1; });
       return null;`,
      [],
    );
    const [root] = await invoke(client, "roots_list");
    await invoke(client, "root_rescan", { id: root.id });
    await waitFor(() => client.executeScript("return window.__zunoE2eScans > 0", []), 60_000, "the rescan to complete", 200);
    const [after] = await invoke(client, "tracks_by_ids", { ids: [edited[0].id] });
    expect(after.title).toBe(retitled);
    expect(await shownTitles(client)).toContain(retitled);
    expect(library.files.map((file) => sha256(file.path))).toEqual(before);
  });

  it("labels every shown row at once with the label picker: each carries the label and its dot shows", async () => {
    const client = page();
    const rows = await client.findElements("css selector", '[data-zuno="track-row"]');
    expect(rows.length).toBeGreaterThanOrEqual(2);
    // Every row the list shows, under whatever filter it still holds.
    const count = await rowCount(client);
    const titles = await shownTitles(client);
    expect(titles).toHaveLength(count);
    await client.elementClick(rows[0][elementKey]);
    await selectAll(client);
    await waitFor(
      async () => (await client.executeScript("return document.querySelectorAll('[data-zuno=\"track-row\"][aria-selected=\"true\"]').length", [])) >= 2,
      10_000,
      "Ctrl+A to select the rows",
      100,
    ).catch(async (error) => {
      const focused = await client.executeScript("const e = document.activeElement; return e ? e.tagName + ' ' + (e.getAttribute('data-zuno') ?? '') : 'none'", []);
      throw new Error(`${error.message}: the focus is on ${focused}`);
    });
    // The menu opens from the keyboard, as a right click on a row may narrow the selection first.
    await client.performActions([
      {
        type: "key",
        id: "keyboard",
        actions: [{ type: "keyDown", value: shift }, { type: "keyDown", value: "\uE03A" }, { type: "keyUp", value: "\uE03A" }, { type: "keyUp", value: shift }],
      },
    ]);
    await client.releaseActions();
    await pickMenuItem(client, "Labels…");
    const picker = '[data-zuno="label-picker"]';
    await waitFor(
      async () => (await client.executeScript("return document.querySelector(arguments[0] + ' [data-zuno-part=\"description\"]')?.textContent ?? null", [picker])) === `Labels for ${count} tracks`,
      15_000,
      "the picker for every row",
      100,
    ).catch(async (error) => {
      const said = await client.executeScript("return document.querySelector(arguments[0])?.textContent ?? 'no picker'", [picker]);
      const selected = await client.executeScript("return document.querySelectorAll('[data-zuno=\"track-row\"][aria-selected=\"true\"]').length", []);
      throw new Error(`${error.message}: ${selected} rows selected of ${count}, the picker says ${JSON.stringify(said)}`);
    });
    await waitFor(async () => (await client.findElements("css selector", `${picker} input[placeholder="New label"]`)).length === 1, 15_000, "the picker's new label field", 100);
    await client.elementSendKeys(await element(client, `${picker} input[placeholder="New label"]`), "road trip");
    await clickButton(client, picker, "Add");
    const labelRow = await waitFor(
      () =>
        client.executeScript(
          `const row = [...document.querySelectorAll(arguments[0] + ' [data-zuno-part="label-row"]')].find((r) => r.textContent.includes("road trip"));
           const box = row?.querySelector('input[type="checkbox"]');
           return box?.checked ? { dot: row.querySelector('[data-zuno="label-dot"]') !== null } : null;`,
          [picker],
        ),
      15_000,
      "the new label checked for every row",
      100,
    ).catch(async (error) => {
      const html = await client.executeScript("return document.querySelector(arguments[0])?.outerHTML ?? 'no picker'", [picker]);
      throw new Error(`${error.message}: labels ${JSON.stringify(await invoke(client, "label_list"))}, picker ${html}`);
    });
    expect(labelRow.dot).toBe(true);
    await clickButton(client, picker, "Done");

    const label = (await invoke(client, "label_list")).find((entry) => entry.name === "road trip");
    expect(label).toEqual(expect.objectContaining({ trackCount: count, albumCount: 0 }));
    const labelled = await invoke(client, "tracks_page", { args: { ...allTracks, limit: 500, filter: { ...allTracks.filter, labelIds: [label.id] } } });
    expect(labelled.rows.map((row) => row.title).sort()).toEqual([...titles].sort());
  });

  it("ends cleanly", async () => {
    const status = await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run));
    suite.run = undefined;
    expect(status).toBe(0);
  });
});
