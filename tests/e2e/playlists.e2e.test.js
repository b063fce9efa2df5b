// Playlists in the real program over the scanned fixture library: three rows of the Tracks screen
// go into a new playlist named in the "Add to playlist" picker, in the order the list shows them;
// adding four rows of which three are there already asks first, and "Skip duplicates" adds the one
// that is new. Then the sidebar's tree: a new folder, the playlist dragged into it, two rows
// dragged onto the playlist, a pin from the keyboard's menu, and the playlists screen's filter.
// Then playlist files: "Evening" exported as M3U8 with full and with relative paths (and refused
// inside the library), its file imported again as a new playlist, a Windows-1252 file with a web
// address and a missing path, and a cancelled import that leaves no import waiting.
// Then smart playlists: one made from an artist rule, its rules edited, a label put on two tracks
// with the label picker and previewed by a rule, and a date entered in the date field.
// Then a playlist's page: rows dragged to a new place, a row moved by Alt+Down, two rows removed
// and put back by Undo, a sorted view that still plays in stored order, and a row's play button.
// The program then ends cleanly; the log is checked after every test.
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary, fixtureLibraryOf } from "./support/library.js";
import { messages } from "./support/log-check.js";
import { clickUnobscured, element, elementKey, invoke, waitForRender } from "./support/page.js";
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
  await waitFor(async () => (await countIn(client, `${picker} input[type="search"]`)) === 1, 15_000, "the picker's search", 100);
}

const sidebarPlaylists = '[data-zuno="sidebar-playlists"]';
const folderRowOf = (id) => `${sidebarPlaylists} [data-zuno="sidebar-folder-entry"][data-folder-id="${id}"]`;
const playlistRowOf = (id) => `${sidebarPlaylists} [data-zuno="sidebar-playlist-entry"][data-playlist-id="${id}"]`;

/** Clicks the menu item with this text in the open menu. */
const chooseMenuItem = (client, text) =>
  waitFor(
    () =>
      client.executeScript(
        `const item = [...document.querySelectorAll('[role="menu"] [role^="menuitem"]')].find((i) => i.textContent.trim() === arguments[0]);
         if (!item) return false;
         item.click();
         return true;`,
        [text],
      ),
    10_000,
    `the menu item ${text}`,
    100,
  );

/** Scrolls the element into the middle of its scroll box (the sidebar scrolls on a short window). */
/** How many elements match, counted in the page: WebDriver's own lookup can fail on a stale
 * element while the ones it found are being removed. */
const countIn = (client, selector) => client.executeScript("return document.querySelectorAll(arguments[0]).length", [selector]);

async function reveal(client, selector) {
  await element(client, selector);
  await client.executeScript("document.querySelector(arguments[0]).scrollIntoView({ block: 'center' }); return null;", [selector]);
}

/** A pointer drag from the middle of one element to the middle of another, past the 6 px that lift.
 * A pointer resting near a scrolling list's edge scrolls it while the drag runs, and the drop then
 * lands on another row: the two are brought to the list's middle first. */
async function dragOnto(client, fromSelector, toSelector) {
  await reveal(client, toSelector);
  await reveal(client, fromSelector);
  // When both sit in one scrolling list, the middle between them goes to the list's middle.
  await client.executeScript(
    `const from = document.querySelector(arguments[0]);
     const to = document.querySelector(arguments[1]);
     let list = from.parentElement;
     while (list && !(list.contains(to) && list.scrollHeight > list.clientHeight && /(auto|scroll)/.test(getComputedStyle(list).overflowY))) list = list.parentElement;
     if (list) {
       const a = from.getBoundingClientRect();
       const b = to.getBoundingClientRect();
       const box = list.getBoundingClientRect();
       list.scrollTop += (a.top + b.bottom) / 2 - (box.top + box.height / 2);
     }
     return null;`,
    [fromSelector, toSelector],
  );
  const from = await element(client, fromSelector);
  const to = await element(client, toSelector);
  const lift = Array.from({ length: 4 }, () => ({ type: "pointerMove", origin: "pointer", x: 0, y: 3, duration: 30 }));
  const pointer = (actions) => client.performActions([{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }]);
  await pointer([{ type: "pointerMove", origin: { [elementKey]: from }, x: 0, y: 0 }, { type: "pointerDown", button: 0 }, ...lift]);
  // The places that take a drop are drawn once the drag has started: a loaded machine can take
  // longer than the moves themselves, and the pointer goes on only when the drag shows.
  await waitFor(() => client.executeScript("return document.querySelector('[data-zuno=\"drag-overlay\"]') !== null", []), 10_000, "the drag to start", 50);
  await pointer([
    { type: "pointerMove", origin: { [elementKey]: to }, x: 0, y: 0, duration: 200 },
    { type: "pointerMove", origin: { [elementKey]: to }, x: 2, y: 0, duration: 50 },
    { type: "pause", duration: 100 },
    { type: "pointerUp", button: 0 },
  ]);
  await client.releaseActions();
}

describe("playlists in the program", () => {
  const suite = programSuite("playlists");
  const { profile, log } = suite;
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

  describe("the sidebar's tree and the playlists screen", () => {
    /** @type {number} */
    let folderId = 0;
    const folders = () => invoke(page(), "playlist_folder_list");

    it('"New folder" from the options menu creates "Evenings"', async () => {
      const client = page();
      await client.elementClick(await element(client, `${sidebarPlaylists} button[aria-label="Playlist options"]`));
      await chooseMenuItem(client, "New folder");
      const field = await element(client, '[data-zuno="playlist-name-dialog"] input');
      await waitFor(() => client.executeScript("return document.activeElement === arguments[0]", [{ [elementKey]: field }]), 10_000, "the name field to take the focus", 100);
      // The default name is selected when the field takes the focus: typing replaces it.
      await client.elementSendKeys(field, `Evenings${enter}`);
      await waitFor(async () => (await folders()).some((folder) => folder.name === "Evenings"), 15_000, "the folder Evenings", 200);
      folderId = (await folders()).find((folder) => folder.name === "Evenings").id;
      expect((await folders()).find((folder) => folder.id === folderId)).toMatchObject({ parentId: null });
      await waitFor(async () => (await countIn(client, '[data-zuno="playlist-name-dialog"]')) === 0, 10_000, "the name dialog to close", 100);
    });

    it("a pointer drag of the playlist onto the collapsed folder moves it there and expands the folder", async () => {
      const client = page();
      await reveal(client, folderRowOf(folderId));
      await client.elementClick(await element(client, folderRowOf(folderId)));
      await waitFor(async () => (await folders()).find((folder) => folder.id === folderId)?.collapsed === true, 10_000, "the folder to collapse", 200);
      const id = (await evening()).id;
      await dragOnto(client, playlistRowOf(id), folderRowOf(folderId));
      await waitFor(async () => (await evening())?.folderId === folderId, 15_000, "Evening to be in the folder", 200);
      await waitFor(async () => (await folders()).find((folder) => folder.id === folderId)?.collapsed === false, 10_000, "the folder to expand", 200);
      await element(client, playlistRowOf(id));
    });

    it("two rows of the Tracks screen dragged onto the playlist's row add two items", async () => {
      const client = page();
      const id = (await evening()).id;
      const before = await itemIds(id);
      const view = await viewIds(client);
      await client.elementClick(await row(client, 4));
      const origin = { [elementKey]: await row(client, 5) };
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
      await waitFor(async () => (await selectedIndexes(client)).join() === "4,5", 10_000, "rows 4 and 5 to be selected", 100);
      await dragOnto(client, '[data-zuno="track-row"][data-index="5"]', playlistRowOf(id));
      await waitFor(async () => (await itemIds(id)).length === before.length + 2, 15_000, "two more items", 200);
      expect(await itemIds(id)).toEqual([...before, ...view.slice(4, 6)]);
    });

    it('"Pin to top" from the menu Shift+F10 opens sets pinned, and the row moves under "Pinned"', async () => {
      const client = page();
      const id = (await evening()).id;
      await reveal(client, playlistRowOf(id));
      await client.executeScript("document.querySelector(arguments[0]).focus(); return null;", [playlistRowOf(id)]);
      await client.performActions([
        { type: "key", id: "keyboard", actions: [{ type: "keyDown", value: shift }, { type: "keyDown", value: f10 }, { type: "keyUp", value: f10 }, { type: "keyUp", value: shift }] },
      ]);
      await client.releaseActions();
      await chooseMenuItem(client, "Pin to top");
      await waitFor(async () => (await evening())?.pinned === true, 15_000, "Evening to be pinned", 200);
      await element(client, `${sidebarPlaylists} [data-zuno-part="pinned"] [data-playlist-id="${id}"]`);
    });

    it('on the playlists screen, "even" typed into the filter shows the one tile and the address holds q=even', async () => {
      const client = page();
      await client.elementClick(await element(client, '[data-zuno="sidebar"] a[data-zuno-part="item"][href$="/playlists"]'));
      const filter = await element(client, '[data-zuno="playlists"] input[type="search"]');
      await client.elementSendKeys(filter, "even");
      await waitFor(
        async () =>
          (await client.executeScript(
            "return [...document.querySelectorAll('[data-zuno=\"playlist-index-tile\"] [data-zuno-part=\"title\"]')].map((t) => t.textContent).join('|')",
            [],
          )) === "Evening",
        15_000,
        "the one tile Evening",
        100,
      );
      await waitFor(async () => /[?&]q=even(&|$)/.test(await client.getUrl()), 10_000, "q=even in the address", 100);
    });
  });

  describe("playlist files", () => {
    // The shown dialog: once opened it stays in the page, hidden, while closed.
    const importDialog = '[data-zuno="playlist-import-dialog"][aria-modal="true"]';
    const fullFile = () => join(profile.home, "Evening.m3u8");
    const textOf = (client, selector) => client.executeScript("return document.querySelector(arguments[0])?.textContent ?? null", [selector]);
    const toastTexts = (client) => client.executeScript("return [...document.querySelectorAll('[data-zuno=\"toast\"]')].map((t) => t.textContent)", []);
    const waitForToast = (client, text, what) =>
      waitFor(async () => (await toastTexts(client)).some((entry) => entry.includes(text)), 15_000, what, 100);
    const pathsOf = (file) => readFileSync(file, "utf8").split(/\r?\n/).filter((line) => line !== "" && !line.startsWith("#"));
    const pathOfTrack = async (id) => (await invoke(page(), "track_details", { trackId: id })).path;

    /** Opens the sidebar menu of "Evening" and picks `item`. */
    async function exportEvening(client, item) {
      const id = (await evening()).id;
      await reveal(client, playlistRowOf(id));
      await client.executeScript("document.querySelector(arguments[0]).focus(); return null;", [playlistRowOf(id)]);
      await client.performActions([
        { type: "key", id: "keyboard", actions: [{ type: "keyDown", value: shift }, { type: "keyDown", value: f10 }, { type: "keyUp", value: f10 }, { type: "keyUp", value: shift }] },
      ]);
      await client.releaseActions();
      await chooseMenuItem(client, item);
    }

    /** "Import playlist file…" from the sidebar's options menu, then the dialog drawn. */
    async function openImport(client) {
      await client.elementClick(await element(client, `${sidebarPlaylists} button[aria-label="Playlist options"]`));
      await chooseMenuItem(client, "Import playlist file…");
      await element(client, `${importDialog} [data-zuno-part="summary"]`);
    }

    const clickButton = (client, text) =>
      client.executeScript(
        "[...document.querySelectorAll(arguments[0] + ' button')].find((b) => b.textContent.trim() === arguments[1]).click(); return null;",
        [importDialog, text],
      );
    const dialogGone = (client) =>
      waitFor(async () => (await countIn(client, importDialog)) === 0, 15_000, "the import dialog to close", 100);

    it('exports "Evening" with full paths: one #EXTINF per item and the files\' absolute paths in order', async () => {
      const client = page();
      const items = await itemIds((await evening()).id);
      profile.answerDialogs([fullFile()]);
      await exportEvening(client, "Export as M3U8 (full paths)…");
      await waitForToast(client, 'Saved "Evening" as a playlist file.', "the export toast");
      const text = readFileSync(fullFile(), "utf8");
      expect(text.startsWith("#EXTM3U")).toBe(true);
      expect(text.split(/\r?\n/).filter((line) => line.startsWith("#EXTINF")).length).toBe(items.length);
      const expected = [];
      for (const id of items) expected.push(await pathOfTrack(id));
      expect(pathsOf(fullFile())).toEqual(expected);
    });

    it("exports it with relative paths beside the library folder, and is refused inside the library", async () => {
      const client = page();
      const library = fixtureLibraryOf(profile);
      const beside = join(dirname(library.folder), `zuno-e2e-relative-${process.pid}.m3u8`);
      const items = await itemIds((await evening()).id);
      profile.answerDialogs([beside]);
      await exportEvening(client, "Export as M3U8 (relative paths)…");
      await waitFor(async () => (await toastTexts(client)).filter((entry) => entry.includes('Saved "Evening"')).length >= 2, 15_000, "the second export toast", 100);
      const expected = [];
      for (const id of items) expected.push(relative(dirname(beside), await pathOfTrack(id)));
      expect(pathsOf(beside)).toEqual(expected);
      // The folder beside the library may be the run's shared one: the file goes again.
      rmSync(beside, { force: true });

      // The refusal is reported, and so logged as an interface error: this test's own line.
      log.expected.push(/PLAYLIST_EXPORT_FAILED/);
      profile.answerDialogs([join(library.folder, "inside.m3u8")]);
      await exportEvening(client, "Export as M3U8 (relative paths)…");
      await waitForToast(client, "Couldn't save the playlist file. Try another folder (not your music library).", "the refusal's text");
      await waitFor(
        () => messages(profile.logs).some((text) => typeof text === "string" && text.includes("PLAYLIST_EXPORT_FAILED")),
        10_000,
        "the refusal's log line",
        100,
      );
    });

    it('imports the full-path file as "Evening again" with the same tracks in the same order', async () => {
      const client = page();
      const items = await itemIds((await evening()).id);
      profile.answerDialogs([fullFile()]);
      await openImport(client);
      const count = items.length;
      expect(await textOf(client, `${importDialog} [data-zuno-part="summary"] p`)).toBe(`${count} of ${count} entries were found in your library.`);
      expect(await textOf(client, `${importDialog} [data-zuno-part="breakdown"]`)).toContain("Same file location");
      const field = await element(client, `${importDialog} input`);
      await waitFor(() => client.executeScript("return document.activeElement === arguments[0]", [{ [elementKey]: field }]), 10_000, "the name field to take the focus", 100);
      await client.elementSendKeys(field, `Evening again${enter}`);
      await dialogGone(client);
      const again = await waitFor(async () => (await invoke(page(), "playlist_list")).find((playlist) => playlist.name === "Evening again"), 15_000, "the playlist Evening again", 200);
      expect(await itemIds(again.id)).toEqual(items);
    });

    it("imports a Windows-1252 file: the encoding note, the two rows left out with their reasons and lines, and only the matched entries", async () => {
      const client = page();
      const library = fixtureLibraryOf(profile);
      const [first, second] = library.files;
      const file = join(profile.home, "legacy.m3u");
      const lines = ["#EXTM3U", "#EXTINF:1,Canção", first.path, "http://radio.example/live", second.path, "/nowhere/gone.mp3"];
      writeFileSync(file, Buffer.from(lines.join("\r\n") + "\r\n", "latin1"));
      profile.answerDialogs([file]);
      await openImport(client);
      expect(await textOf(client, `${importDialog} [data-zuno-part="notes"]`)).toContain("read as Windows-1252");
      const rows = await client.executeScript(
        "return [...document.querySelectorAll(arguments[0] + ' [data-zuno-part=\"unmatched-item\"]')].map((row) => row.textContent)",
        [importDialog],
      );
      expect(rows).toEqual(["http://radio.example/liveWeb address or other computer · Line 4", "/nowhere/gone.mp3Not in your library · Line 6"]);
      const field = await element(client, `${importDialog} input`);
      await client.elementClear(field);
      await client.elementSendKeys(field, `Legacy${enter}`);
      await dialogGone(client);
      const legacy = await waitFor(async () => (await invoke(page(), "playlist_list")).find((playlist) => playlist.name === "Legacy"), 15_000, "the playlist Legacy", 200);
      const ids = await itemIds(legacy.id);
      const paths = [];
      for (const id of ids) paths.push(await pathOfTrack(id));
      expect(paths).toEqual([first.path, second.path]);
    });

    it("a cancelled import creates nothing, and its token then answers PLAYLIST_IMPORT_NOTHING_PENDING", async () => {
      const client = page();
      const before = (await invoke(page(), "playlist_list")).length;
      // Tokens count up: the dialog's import is the one after this one.
      profile.answerDialogs([fullFile()]);
      const opened = await invoke(page(), "playlist_import_open");
      profile.answerDialogs([fullFile()]);
      await openImport(client);
      await clickButton(client, "Cancel");
      await dialogGone(client);
      expect((await invoke(page(), "playlist_list")).length).toBe(before);
      const outcome = await client.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         window.__ZUNO_IPC__.invoke("playlist_import_confirm", { token: arguments[0], name: "Too late" }).then(
           () => done(null), (error) => done(error?.code ?? String(error)));`,
        [opened.token + 1],
      );
      expect(outcome).toBe("PLAYLIST_IMPORT_NOTHING_PENDING");
    });
  });

  describe("smart playlists", () => {
    const smartEditor = '[data-zuno="smart-playlist-editor"]';
    const byName = async (name) => (await invoke(page(), "playlist_list")).find((playlist) => playlist.name === name);

    /** Clicks the button of the editor whose text is `text`. */
    const pressButton = (client, text) =>
      waitFor(
        () =>
          client.executeScript(
            `const button = [...document.querySelectorAll(arguments[0] + ' button')].find((b) => b.textContent.trim() === arguments[1] && !b.disabled);
             if (!button) return false;
             button.click();
             return true;`,
            [smartEditor, text],
          ),
        10_000,
        `the button ${text}`,
        100,
      );

    /** Opens the select named `label` and picks the option `option`. */
    async function choose(client, label, option) {
      await client.elementClick(await element(client, `${smartEditor} [role="combobox"][aria-label="${label}"]`));
      await waitFor(
        () =>
          client.executeScript(
            `const item = [...document.querySelectorAll('[role="listbox"] [role="option"]')].find((o) => o.textContent.trim() === arguments[0]);
             if (!item) return false;
             item.click();
             return true;`,
            [option],
          ),
        10_000,
        `the option ${option}`,
        100,
      );
    }

    /** The preview's total line, once it shows the answer for the rules as they stand. */
    const settledTotal = (client, start) =>
      waitFor(
        () =>
          client.executeScript(
            `const total = document.querySelector(arguments[0] + ' [data-preview="total"]');
             return total && !total.hasAttribute("data-busy") && total.textContent.startsWith(arguments[1]) ? total.textContent : null;`,
            [smartEditor, start],
          ),
        20_000,
        `the preview total ${start}`,
        100,
      );

    const editorGone = (client) => waitFor(async () => (await countIn(client, smartEditor)) === 0, 15_000, "the editor to close", 100);

    async function newSmartPlaylist(client) {
      await client.elementClick(await element(client, `${sidebarPlaylists} button[aria-label="Playlist options"]`));
      await chooseMenuItem(client, "New smart playlist…");
      await element(client, `${smartEditor} input#smart-playlist-name`);
    }

    /** Adds a rule and sets its field and condition. */
    async function addRule(client, position, field, condition) {
      await pressButton(client, "Add rule");
      await choose(client, `Rule ${position}: field`, field);
      if (condition) await choose(client, `Rule ${position}: condition`, condition);
    }

    it('"New smart playlist…" with Artist contains "Mira" previews 8 tracks and creates "Mira live" with those 8', async () => {
      const client = page();
      await newSmartPlaylist(client);
      const name = await element(client, `${smartEditor} input#smart-playlist-name`);
      await client.elementClear(name);
      await client.elementSendKeys(name, "Mira live");
      await addRule(client, 1, "Artist", "contains");
      await client.elementSendKeys(await element(client, `${smartEditor} input[aria-label="Rule 1: value"]`), "Mira");
      expect(await settledTotal(client, "8 tracks")).toMatch(/^8 tracks · /);
      await pressButton(client, "Create");
      await editorGone(client);
      const mira = await waitFor(() => byName("Mira live"), 15_000, "the playlist Mira live", 200);
      const ids = await invoke(page(), "playlist_track_ids", { id: mira.id, offset: 0, limit: 100 });
      expect(ids).toHaveLength(8);
      const rows = await invoke(page(), "tracks_by_ids", { ids });
      expect(new Set(rows.map((track) => track.artist))).toEqual(new Set(["Mira Solen"]));
    });

    it('"Edit rules…" adds Format is "FLAC": both rules are stored and the playlist holds 4 tracks', async () => {
      const client = page();
      const mira = await byName("Mira live");
      await reveal(client, playlistRowOf(mira.id));
      await client.executeScript("document.querySelector(arguments[0]).focus(); return null;", [playlistRowOf(mira.id)]);
      await client.performActions([
        { type: "key", id: "keyboard", actions: [{ type: "keyDown", value: shift }, { type: "keyDown", value: f10 }, { type: "keyUp", value: f10 }, { type: "keyUp", value: shift }] },
      ]);
      await client.releaseActions();
      await chooseMenuItem(client, "Edit rules…");
      await element(client, `${smartEditor} input[aria-label="Rule 1: value"]`);
      await addRule(client, 2, "Format");
      await client.elementSendKeys(await element(client, `${smartEditor} input[aria-label="Rule 2: value"]`), "FLAC");
      await settledTotal(client, "4 tracks");
      await pressButton(client, "Save");
      await editorGone(client);
      const rules = await invoke(page(), "playlist_smart_rules", { id: mira.id });
      expect(rules.rules).toEqual([
        { type: "rule", field: "artist", op: "contains", value: "Mira" },
        { type: "rule", field: "format", op: "is", value: "FLAC" },
      ]);
      await waitFor(async () => (await byName("Mira live"))?.trackCount === 4, 15_000, "Mira live to hold 4 tracks", 200);
    });

    it("the label picker puts a new label on 2 selected tracks, and a rule on that label previews 2", async () => {
      const client = page();
      await client.elementClick(await element(client, '[data-zuno="sidebar"] a[data-zuno-part="item"][href$="/tracks"]'));
      await element(client, `${table} [data-zuno="track-row"][data-index="3"]`);
      await selectFirstRows(client, 1);
      const selected = (await viewIds(client)).slice(0, 2);
      await client.performActions([
        { type: "key", id: "keyboard", actions: [{ type: "keyDown", value: shift }, { type: "keyDown", value: f10 }, { type: "keyUp", value: f10 }, { type: "keyUp", value: shift }] },
      ]);
      await client.releaseActions();
      await chooseMenuItem(client, "Labels…");
      const field = await element(client, '[data-zuno="label-picker"] input[aria-label="New label"]');
      await client.elementSendKeys(field, `Noite fria${enter}`);
      const label = await waitFor(async () => (await invoke(page(), "label_list")).find((entry) => entry.name === "Noite fria"), 15_000, "the label Noite fria", 200);
      await waitFor(
        async () => (await invoke(page(), "label_usage", { target: "track", ids: selected })).find((usage) => usage.labelId === label.id)?.count === 2,
        15_000,
        "the label on both tracks",
        200,
      );
      await client.executeScript(
        "[...document.querySelectorAll('[data-zuno=\"label-picker\"] button')].find((b) => b.textContent.trim() === 'Done').click(); return null;",
        [],
      );

      await newSmartPlaylist(client);
      await addRule(client, 1, "Label");
      await choose(client, "Rule 1: value", "Noite fria");
      expect(await settledTotal(client, "2 tracks")).toMatch(/^2 tracks · /);
      await pressButton(client, "Cancel");
      await pressButton(client, "Discard");
      await editorGone(client);
    });

    it("a date entered as 2024-03-01 in the date field is sent as that day's local midnight", async () => {
      const client = page();
      await newSmartPlaylist(client);
      const name = await element(client, `${smartEditor} input#smart-playlist-name`);
      await client.elementClear(name);
      await client.elementSendKeys(name, "Before March");
      await addRule(client, 1, "Date added", "is before");
      const date = await element(client, `${smartEditor} input[type="date"][aria-label="Rule 1: value"]`);
      // The day as the field's picker enters it: its value set and the input event fired.
      await client.executeScript(
        `const field = arguments[0];
         Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, "2024-03-01");
         field.dispatchEvent(new Event("input", { bubbles: true }));
         return null;`,
        [{ [elementKey]: date }],
      );
      expect(await client.executeScript("return arguments[0].value", [{ [elementKey]: date }])).toBe("2024-03-01");
      await settledTotal(client, "");
      await pressButton(client, "Create");
      await editorGone(client);
      const created = await waitFor(() => byName("Before March"), 15_000, "the playlist Before March", 200);
      const rules = await invoke(page(), "playlist_smart_rules", { id: created.id });
      // The program runs in the test's own time zone.
      expect(rules.rules).toEqual([{ type: "rule", field: "added", op: "before", value: new Date(2024, 2, 1).getTime() }]);
    });
  });

  describe("a playlist's page", () => {
    const detail = '[data-zuno="playlist-detail"]';
    const items = '[data-zuno="playlist-items"]';
    const itemRow = (index) => `${items} [data-zuno="playlist-item-row"][data-index="${index}"]`;
    const alt = "\uE00A";
    const down = "\uE015";
    const del = "\uE017";
    let all = 0;
    /** The playlist's track ids in stored order, once `check` holds for them. */
    const orderOnce = (check, what) => {
      let seen = [];
      return waitFor(
        async () => {
          seen = await itemIds(all);
          return check(seen) ? seen : null;
        },
        15_000,
        what,
        200,
      ).catch((error) => {
        throw new Error(`${error.message}: the stored order is ${JSON.stringify(seen)}`);
      });
    };
    const press = async (client, ...keys) => {
      const actions = [...keys.map((value) => ({ type: "keyDown", value })), ...keys.reverse().map((value) => ({ type: "keyUp", value }))];
      await client.performActions([{ type: "key", id: "keyboard", actions }]);
      await client.releaseActions();
    };
    const waitForRows = (client) => element(client, itemRow(5));

    beforeAll(async () => {
      const client = page();
      const ids = await invoke(client, "tracks_ids", { args: allTracks });
      const made = await invoke(client, "playlist_create", { name: "All", description: null, trackIds: ids });
      all = made.id;
      expect(made.trackCount).toBe(24);
      await reveal(client, playlistRowOf(all));
      await client.elementClick(await element(client, playlistRowOf(all)));
      await waitFor(async () => (await client.getUrl()).includes(`/playlists/${all}`), 10_000, "the playlist's address", 100);
      await element(client, detail);
      await waitForRows(client);
    }, 60_000);

    it("a pointer drag of rows 1 and 2 onto row 5 puts them at 3 and 4", async () => {
      const client = page();
      const before = await itemIds(all);
      await client.elementClick(await element(client, itemRow(1)));
      const origin = { [elementKey]: await element(client, itemRow(2)) };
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
      await element(client, `${itemRow(2)}[aria-selected="true"]`);
      await dragOnto(client, itemRow(1), itemRow(5));
      const expected = [before[0], before[3], before[4], before[1], before[2], ...before.slice(5)];
      expect(await orderOnce((ids) => ids[3] === before[1], "the two rows at 3 and 4")).toEqual(expected);
    });

    it("Alt+Down moves the selected row by one; Delete removes two rows and Undo puts both back", async () => {
      const client = page();
      const before = await itemIds(all);
      await reveal(client, itemRow(0));
      await clickUnobscured(client, await element(client, itemRow(0)));
      await press(client, alt, down);
      const moved = await orderOnce((ids) => ids[1] === before[0], "row 0 moved to 1");
      expect(moved).toEqual([before[1], before[0], ...before.slice(2)]);
      // The moved row stays selected at its new place; Shift+Down takes the next one too.
      await element(client, `${itemRow(1)}[aria-selected="true"]`);
      await press(client, shift, down);
      await element(client, `${itemRow(2)}[aria-selected="true"]`);
      await press(client, del);
      const removed = await orderOnce((ids) => ids.length === 22, "two rows removed");
      expect(removed).toEqual([moved[0], ...moved.slice(3)]);
      await waitFor(
        () =>
          client.executeScript(
            `const button = [...document.querySelectorAll('[data-zuno="toast"] button')].find((b) => b.textContent.trim() === "Undo");
             if (!button) return false;
             button.click();
             return true;`,
            [],
          ),
        10_000,
        "the Undo button",
        100,
      );
      expect(await orderOnce((ids) => ids.length === 24, "both rows back")).toEqual(moved);
    });

    it("sorting by Title shows the sorted view, and Play still queues the stored order", async () => {
      const client = page();
      const stored = await itemIds(all);
      await clickUnobscured(client, await element(client, `${items} [role="columnheader"]:nth-child(2) button`));
      await waitFor(async () => /[?&]sort=title(&|$)/.test(await client.getUrl()), 10_000, "sort=title in the address", 100);
      await element(client, `${detail} [data-zuno-part="sort-note"]`);
      await clickUnobscured(client, await element(client, `${detail} [data-zuno-part="actions"] button[data-zuno-part="play"]`));
      const queue = await waitFor(
        async () => {
          const state = await invoke(client, "get_queue_state");
          return state.source?.kind === "playlist" && state.entries.length === stored.length ? state : null;
        },
        15_000,
        "the playlist in the core's queue",
        200,
      );
      expect(queue.entries.map((entry) => entry.trackId)).toEqual(stored);
      expect(queue.source).toEqual({ kind: "playlist", id: all, label: "All" });
      await clickUnobscured(client, await element(client, `${detail} [data-zuno-part="sort-note"] a`));
      await waitFor(async () => /[?&]sort=custom(&|$)/.test(await client.getUrl()), 10_000, "sort=custom in the address", 100);
    });

    it("the row's play button plays that track from the playlist on the null sink", async () => {
      const client = page();
      const stored = await itemIds(all);
      await reveal(client, itemRow(4));
      // The button shows while the row is hovered.
      await client.performActions([
        { type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions: [{ type: "pointerMove", origin: { [elementKey]: await element(client, itemRow(4)) }, x: 0, y: 0 }] },
      ]);
      await client.releaseActions();
      await client.elementClick(await element(client, `${itemRow(4)} button[data-zuno-part="play"]`));
      const queue = await waitFor(
        async () => {
          const state = await invoke(client, "get_queue_state");
          return state.source?.kind === "playlist" && state.entries[state.currentIndex]?.trackId === stored[4] ? state : null;
        },
        15_000,
        "the row's track playing from the playlist",
        200,
      );
      expect(queue.currentIndex).toBe(4);
      expect(queue.entries.map((entry) => entry.trackId)).toEqual(stored);
      await waitFor(async () => (await invoke(client, "get_audio_state")).status === "playing", 15_000, "playback on the null sink", 200);
      await invoke(client, "pause_track");
    });
  });

  it("ends cleanly", async () => {
    const status = await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run));
    suite.run = undefined;
    expect(status).toBe(0);
  });
});
