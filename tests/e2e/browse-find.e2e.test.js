// Finding music in the real program over the scanned fixture library: the Search screen's best
// match for "glass" and its play into the core's queue with the search as the source, an artist:
// term answered by the core's search syntax on the Songs tab, a search remembered with Enter and
// read back from the core's settings after a reload, and an album liked on its page that heads
// the Liked screen's albums until it is unliked there, and the History screen over the core's
// real listening history: "Glass Field" played to its end on the null sink shows under Today,
// one play removed from the page is gone from the core, and clearing leaves no plays at all; the
// command palette opened by Ctrl+K and by the title bar, going to the settings and playing the
// preview's songs; a playlist "Evening" found on the Playlists tab and played from the palette,
// and "Glass Field" found on the Lyrics tab by a word of its saved lyrics. One program start and
// one library for the whole file; the log is checked after every test.
import { beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { clickUnobscured, element, elementKey, goTo, invoke, waitForPage, waitForRender } from "./support/page.js";
import { startProgram } from "./support/program.js";
import { waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";

const search = '[data-zuno="search"]';
const box = `${search} [data-zuno-part="input"]`;
const liked = '[data-zuno="liked"]';
const historyScreen = '[data-zuno="history"]';
const historyRows = `${historyScreen} [data-zuno="history-row"]`;
const enter = "\uE007";

const texts = (client, selector) => client.executeScript("return [...document.querySelectorAll(arguments[0])].map((node) => node.textContent)", [selector]);
const encoded = (value) => encodeURIComponent(JSON.stringify(value));
const keys = { control: "\uE009", down: "\uE015", escape: "\uE00C" };

async function press(client, ...values) {
  await client.performActions([
    { type: "key", id: "keyboard", actions: [...values.map((value) => ({ type: "keyDown", value })), ...[...values].reverse().map((value) => ({ type: "keyUp", value }))] },
  ]);
  await client.releaseActions();
}

/** The songs whose title, artist or album holds the text, as the core's search gives them. */
const songsMatching = (client, text) =>
  invoke(client, "tracks_page", {
    args: {
      filter: { text, rootId: null, folder: null, genre: null, yearMin: null, yearMax: null, liked: false, lossless: false, ratingMin: null, labelIds: [], missing: "hide" },
      sort: "title",
      dir: "asc",
      offset: 0,
      limit: 100,
    },
  });

/** Waits for the texts of `selector` to be `expected` (in any order) and gives them. */
function waitForTexts(client, selector, expected, what) {
  return waitFor(
    async () => {
      const shown = await texts(client, selector);
      return [...shown].sort().join("\n") === [...expected].sort().join("\n") ? shown : null;
    },
    15_000,
    what,
    200,
  );
}

/** The album's id, found through the core's own album list. */
async function albumIdOf(client, title) {
  const found = await invoke(client, "albums_page", {
    args: { text: title, sort: "title", dir: "asc", offset: 0, limit: 10, liked: false, genre: null, yearMin: null, yearMax: null },
  });
  const row = found.rows.find((album) => album.album === title);
  expect(row).toBeDefined();
  return row.albumId;
}

/** The rows of the History screen as drawn, in order: title, outcome and the day heading above. */
const historyRowsShown = (client) =>
  client.executeScript(
    `let day = null;
     const shown = [];
     for (const item of document.querySelectorAll(arguments[0])) {
       const heading = item.querySelector('[data-zuno-part="day"]');
       const row = item.querySelector('[data-zuno="history-row"]');
       if (heading) day = heading.textContent;
       if (row) shown.push({ title: row.querySelector('[data-zuno-part="title"]').textContent, outcome: row.dataset.outcome, day });
     }
     return shown;`,
    [`${historyScreen} [data-zuno-part="timeline"] li`],
  );

/** The element reference of the first match of `selector`. */
const firstOf = async (client, selector) => (await client.executeScript("return document.querySelector(arguments[0])", [selector]))[elementKey];

/** The core's plays of one track, newest first, from its history pages. */
async function playsOf(client, trackId) {
  const plays = [];
  let after = null;
  for (;;) {
    const answer = await invoke(client, "history_page", { args: { sinceMs: null, untilMs: null, text: null, after, limit: 500 } });
    plays.push(...answer.events.filter((event) => event.trackId === trackId));
    if (answer.next === null) return plays;
    after = answer.next;
  }
}

describe("finding music in the program", () => {
  const suite = programSuite("browse-find");
  const { profile } = suite;
  /** @type {Awaited<ReturnType<typeof addFixtureLibrary>>["library"]} */
  let library;
  const page = () => suite.page();

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    ({ library } = await addFixtureLibrary(profile, page()));
  }, 120_000);

  it('"glass" has "Glass Field" as its best match, whose Play queues the search in the core, labelled with the query', async () => {
    const client = page();
    await goTo(client, `/search?q=${encoded("glass")}`);
    const card = `${search} [data-zuno="best-match"]`;
    await waitForTexts(client, `${card} [data-zuno-part="title"]`, ["Glass Field"], "Glass Field as the best match");
    expect(await client.executeScript("return document.querySelector(arguments[0]).dataset.zunoKind", [card])).toBe("track");
    await client.elementClick(await element(client, `${card} [data-zuno-part="play"]`));
    const queue = await waitFor(
      async () => {
        const state = await invoke(client, "get_queue_state");
        return state.source?.kind === "search" ? state : null;
      },
      15_000,
      "the search in the core's queue",
      200,
    );
    expect(queue.source.label).toBe("glass");
    // The queue is the preview's songs, as the core's own search gives them, from the match.
    const preview = await invoke(client, "tracks_page", {
      args: {
        filter: { text: "glass", rootId: null, folder: null, genre: null, yearMin: null, yearMax: null, liked: false, lossless: false, ratingMin: null, labelIds: [], missing: "hide" },
        sort: "relevance",
        dir: "desc",
        offset: 0,
        limit: 8,
      },
    });
    expect(queue.entries.map((entry) => entry.trackId)).toEqual(preview.rows.map((row) => row.id));
    const rows = await invoke(client, "tracks_by_ids", { ids: [queue.entries[queue.currentIndex].trackId] });
    expect(rows[0].title).toBe("Glass Field");
    expect(library.files.some((file) => file.title === "Glass Field")).toBe(true);
  });

  it('with artist:"the low hours", the Songs tab lists the eight "Night Transit" songs', async () => {
    const client = page();
    await goTo(client, `/search?q=${encoded('artist:"the low hours"')}&tab=${encoded("tracks")}`);
    const expected = library.files.filter((file) => file.album === "Night Transit").map((file) => file.title);
    expect(expected).toHaveLength(8);
    const shown = await waitFor(
      async () => {
        const titles = await client.executeScript(
          `return [...document.querySelectorAll('[data-zuno="search"] [data-zuno="track-row"] [data-zuno-part="play"]')]
             .map((button) => button.getAttribute("aria-label").replace(/^Play /, ""))`,
          [],
        );
        return [...titles].sort().join("\n") === [...expected].sort().join("\n") ? titles : null;
      },
      15_000,
      "the artist's songs in the Songs tab",
      200,
    );
    expect(shown).toHaveLength(8);
  });

  it("a search entered with Enter is under Recent searches after a reload, read back from the core's settings", async () => {
    const client = page();
    await goTo(client, "/search");
    const field = await element(client, box);
    await client.elementClear(field);
    await client.elementSendKeys(field, `aurora${enter}`);
    await waitFor(
      async () => ((await invoke(client, "get_settings")).general.recentSearches[0] === "aurora" ? true : null),
      10_000,
      "the core to hold the recent search",
      100,
    );
    await goTo(client, "/search");
    await waitFor(() => client.executeScript("return location.search === '' || null", []), 10_000, "the address without a query", 100);
    await client.refresh();
    await waitForPage(client, "the Search screen after the reload");
    const entries = await waitFor(
      async () => {
        const shown = await texts(client, `${search} [data-zuno-part="recent"] [data-zuno-part="title"]`);
        return shown.length > 0 ? shown : null;
      },
      15_000,
      "the recent searches after the reload",
      200,
    );
    expect(entries[0]).toBe("aurora");
  });

  it('"Small Rooms" liked on its page heads the liked albums; unliked there, it leaves, and its page shows it unliked', async () => {
    const client = page();
    const albumId = await albumIdOf(client, "Small Rooms");
    await goTo(client, `/albums/${albumId}`);
    const like = '[data-zuno="album-detail"] [data-zuno-part="hero"] button[aria-pressed]';
    await client.elementClick(await element(client, like));
    await waitFor(async () => ((await invoke(client, "album_page", { albumId })).liked ? true : null), 10_000, "the core to hold the like", 100);

    await goTo(client, `/liked?tab=${encoded("albums")}`);
    const titles = `${liked} [data-zuno="liked-row"] [data-zuno-part="title"]`;
    const shown = await waitFor(
      async () => {
        const list = await texts(client, titles);
        return list[0] === "Small Rooms" ? list : null;
      },
      15_000,
      "Small Rooms first among the liked albums",
      200,
    );
    expect(shown).toEqual(["Small Rooms"]);

    await client.elementClick(await element(client, `${liked} button[aria-label="Remove Small Rooms from liked"]`));
    await waitForTexts(client, titles, [], "the album gone from the liked albums");
    expect((await invoke(client, "album_page", { albumId })).liked).toBe(false);
    await goTo(client, `/albums/${albumId}`);
    await waitFor(
      () => client.executeScript("return document.querySelector(arguments[0])?.getAttribute('aria-pressed') === 'false' || null", [like]),
      15_000,
      "the album page showing it unliked",
      100,
    );
  });

  describe("the History screen", () => {
    /** @type {{ id: number }} */
    let glassField;
    /** @type {any} */
    let play;

    it('"Glass Field" played to its end on the null sink is under Today as "Played to the end"', async () => {
      const client = page();
      const found = await invoke(client, "tracks_page", {
        args: {
          filter: { text: "Glass Field", rootId: null, folder: null, genre: null, yearMin: null, yearMax: null, liked: false, lossless: false, ratingMin: null, labelIds: [], missing: "hide" },
          sort: "title",
          dir: "asc",
          offset: 0,
          limit: 10,
        },
      });
      glassField = found.rows.find((row) => row.title === "Glass Field");
      expect(glassField).toBeDefined();
      const before = new Set((await playsOf(client, glassField.id)).map((event) => event.eventId));
      await invoke(client, "play_queue", { trackIds: [glassField.id], startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
      play = await waitFor(
        async () => (await playsOf(client, glassField.id)).find((event) => !before.has(event.eventId) && event.completed) ?? null,
        glassField.durationMs + 20_000,
        "the play of Glass Field to reach the history",
        250,
      );
      // Nothing plays on past this play, so the history the next steps read holds no newer one.
      await invoke(client, "pause_track");
      await goTo(client, "/history");
      const shown = await waitFor(
        async () => {
          const list = await historyRowsShown(client);
          return list[0]?.title === "Glass Field" ? list : null;
        },
        15_000,
        "Glass Field first on the History screen",
        200,
      );
      expect(shown[0]).toEqual({ title: "Glass Field", outcome: "completed", day: "Today" });
      const outcome = await client.executeScript("return document.querySelector(arguments[0]).getAttribute('aria-label')", [`${historyRows} [data-zuno-part="outcome"]`]);
      expect(outcome).toBe("Played to the end");
    });

    it("a play removed on the page is gone from it, and from the core after a reload", async () => {
      const client = page();
      expect(play).toBeDefined();
      const rowsBefore = (await historyRowsShown(client)).length;
      // The newest play, first on the page, is the one just played.
      await clickUnobscured(client, await firstOf(client, `${historyRows} button[aria-label="Remove this play of Glass Field from history"]`));
      await waitFor(async () => ((await historyRowsShown(client)).length === rowsBefore - 1 ? true : null), 10_000, "the play gone from the page", 100);
      await client.refresh();
      await waitForPage(client, "the History screen after the reload");
      await waitFor(async () => ((await historyRowsShown(client)).length === rowsBefore - 1 ? true : null), 15_000, "the history read again without the play", 200);
      // A play recorded after the removal may take the removed row's id again: the removed play is
      // known by its id and its start together.
      const left = (await playsOf(client, glassField.id)).filter((event) => event.eventId === play.eventId && event.startedAt === play.startedAt);
      expect(left).toEqual([]);
    });

    it('"Clear history", confirmed, leaves "Nothing played yet" and the song with no plays', async () => {
      const client = page();
      await clickUnobscured(client, await element(client, `${historyScreen} [data-zuno-part="clear"]`));
      await clickUnobscured(client, await element(client, '[data-zuno="clear-history-dialog"] [data-zuno-part="footer"] button:last-child'));
      await waitFor(
        () => client.executeScript("return document.querySelector(arguments[0])?.textContent.includes('Nothing played yet') || null", [`${historyScreen} [data-zuno="empty-state"]`]),
        15_000,
        "the empty history",
        200,
      );
      expect(await invoke(client, "history_page", { args: { limit: 100 } })).toEqual({ events: [], tracks: [], next: null });
      expect((await invoke(client, "track_details", { trackId: glassField.id })).stats.playCount).toBe(0);
    });
  });
  describe("the command palette", () => {
    const palette = '[data-zuno="command-palette-dialog"]';
    const paletteField = `${palette} [data-zuno-part="input"]`;
    const songOptions = `${palette} [role="group"][data-group="search-tracks"] [data-zuno-part="option"]`;
    const waitForPalette = (client, what) =>
      waitFor(() => client.executeScript("return document.activeElement?.matches(arguments[0]) || null", [paletteField]), 10_000, what, 50);
    // A closed palette stays in the page, no longer modal.
    const waitForClosed = (client, what) => waitFor(() => client.executeScript("return document.querySelector(`${arguments[0]}[aria-modal=\"true\"]`) === null || null", [palette]), 10_000, what, 50);

    it("Ctrl+K opens it in WebKitGTK; \"settings\" and Enter lead to the settings", async () => {
      const client = page();
      await goTo(client, "/home");
      await press(client, keys.control, "k");
      await waitForPalette(client, "the palette's field to take focus");
      await client.elementSendKeys(await element(client, paletteField), "settings");
      await waitFor(
        async () => ((await texts(client, `${palette} [data-group="actions"] [data-zuno-part="option"]`))[0]?.startsWith("Go to Settings") ? true : null),
        10_000,
        "Go to Settings first among the commands",
        50,
      );
      await press(client, enter);
      await waitForClosed(client, "the palette to close");
      await waitFor(() => client.executeScript("return location.pathname === '/settings' || null", []), 10_000, "the settings screen", 50);
    });

    it('"glass", the arrows to the first song and Enter queue the preview\'s songs with the search as the source, and remember "glass"', async () => {
      const client = page();
      await goTo(client, "/home");
      await press(client, keys.control, "k");
      await waitForPalette(client, "the palette's field to take focus");
      await client.elementSendKeys(await element(client, paletteField), "glass");
      await waitFor(async () => ((await texts(client, songOptions)).length > 0 ? true : null), 15_000, "the songs of the preview", 100);
      const firstSong = await client.executeScript("return document.querySelector(arguments[0]).id", [songOptions]);
      for (let step = 0; step < 60; step += 1) {
        const active = await client.executeScript("return document.querySelector(arguments[0]).getAttribute('aria-activedescendant')", [paletteField]);
        if (active === firstSong) break;
        await press(client, keys.down);
      }
      expect(await client.executeScript("return document.querySelector(arguments[0]).getAttribute('aria-activedescendant')", [paletteField])).toBe(firstSong);
      await press(client, enter);
      await waitForClosed(client, "the palette to close");
      const queue = await waitFor(
        async () => {
          const state = await invoke(client, "get_queue_state");
          return state.source?.kind === "search" && state.source.label === "glass" && state.currentIndex === 0 ? state : null;
        },
        15_000,
        "the palette's search in the core's queue",
        200,
      );
      const preview = await invoke(client, "tracks_page", {
        args: {
          filter: { text: "glass", rootId: null, folder: null, genre: null, yearMin: null, yearMax: null, liked: false, lossless: false, ratingMin: null, labelIds: [], missing: "hide" },
          sort: "relevance",
          dir: "desc",
          offset: 0,
          limit: 8,
        },
      });
      expect(queue.entries.map((entry) => entry.trackId)).toEqual(preview.rows.map((row) => row.id));
      await waitFor(
        async () => ((await invoke(client, "get_settings")).general.recentSearches.includes("glass") ? true : null),
        10_000,
        "the core to hold glass among the recent searches",
        100,
      );
    });

    it("the title bar's search button opens it", async () => {
      const client = page();
      await goTo(client, "/home");
      await client.elementClick(await element(client, '[data-zuno="top-bar"] [data-zuno-part="search"]'));
      await waitForPalette(client, "the palette's field to take focus");
      await press(client, keys.escape);
      await waitForClosed(client, "the palette to close");
    });
  });

  describe('a playlist "Evening" and the lyrics of "Glass Field"', () => {
    const palette = '[data-zuno="command-palette-dialog"]';
    const paletteField = `${palette} [data-zuno-part="input"]`;
    const playlistOptions = `${palette} [role="group"][data-group="search-playlists"] [data-zuno-part="option"]`;
    /** @type {{ id: number, name: string }} */
    let evening;
    /** @type {number[]} */
    let eveningTracks;

    beforeAll(async () => {
      const client = page();
      const night = await songsMatching(client, "Night Transit");
      eveningTracks = night.rows.slice(0, 3).map((row) => row.id);
      expect(eveningTracks).toHaveLength(3);
      evening = await invoke(client, "playlist_create", { name: "Evening", description: null, trackIds: eveningTracks });
    });

    it('the Playlists tab finds "Evening" for "even"', async () => {
      const client = page();
      await goTo(client, `/search?q=${encoded("even")}&tab=${encoded("playlists")}`);
      const rows = `${search} [data-zuno-part="playlists"] [data-zuno="search-row"]`;
      await waitForTexts(client, `${rows} [data-zuno-part="title"]`, ["Evening"], "Evening on the Playlists tab");
      expect(await texts(client, `${rows} [data-zuno-part="subtitle"]`)).toEqual(["Playlist · 3 songs"]);
    });

    it('the palette lists "Evening" for "even", and Enter on it plays it with the playlist as the source', async () => {
      const client = page();
      await goTo(client, "/home");
      await press(client, keys.control, "k");
      await waitFor(() => client.executeScript("return document.activeElement?.matches(arguments[0]) || null", [paletteField]), 10_000, "the palette's field to take focus", 50);
      await client.elementSendKeys(await element(client, paletteField), "even");
      await waitFor(async () => ((await texts(client, `${playlistOptions} span.truncate:first-child`)).includes("Evening") ? true : null), 15_000, "Evening among the palette's playlists", 100);
      const option = await client.executeScript("return document.querySelector(arguments[0]).id", [playlistOptions]);
      for (let step = 0; step < 60; step += 1) {
        const active = await client.executeScript("return document.querySelector(arguments[0]).getAttribute('aria-activedescendant')", [paletteField]);
        if (active === option) break;
        await press(client, keys.down);
      }
      expect(await client.executeScript("return document.querySelector(arguments[0]).getAttribute('aria-activedescendant')", [paletteField])).toBe(option);
      await press(client, enter);
      const queue = await waitFor(
        async () => {
          const state = await invoke(client, "get_queue_state");
          return state.source?.kind === "playlist" && state.source.id === evening.id ? state : null;
        },
        15_000,
        "the playlist in the core's queue",
        200,
      );
      expect(queue.source.label).toBe("Evening");
      expect(queue.entries.map((entry) => entry.trackId)).toEqual(eveningTracks);
    });

    it('with its lyrics saved and indexed, the Lyrics tab finds "Glass Field" by a word of them, the word marked', async () => {
      const client = page();
      const [glassField] = (await songsMatching(client, "Glass Field")).rows.filter((row) => row.title === "Glass Field");
      expect(glassField).toBeDefined();
      await invoke(client, "lyrics_save_user", {
        trackId: glassField.id,
        lines: [
          { startMs: null, text: "A lantern over the water" },
          { startMs: null, text: "and the field of glass" },
        ],
      });
      const settings = await invoke(client, "get_settings");
      await invoke(client, "update_settings", { update: { group: "lyrics", value: { ...settings.lyrics, indexForSearch: true } } });
      await waitFor(
        async () => {
          const found = await invoke(client, "lyrics_search", { query: "lantern", limit: null });
          return found.pending === 0 && found.hits.some((hit) => hit.trackId === glassField.id) ? true : null;
        },
        30_000,
        "the index to hold the lyrics",
        250,
      );
      await goTo(client, `/search?q=${encoded("lantern")}&tab=${encoded("lyrics")}`);
      const rows = `${search} [data-zuno-part="lyrics-hits"] [data-zuno="search-row"]`;
      await waitForTexts(client, `${rows} [data-zuno-part="title"]`, ["Glass Field"], "Glass Field on the Lyrics tab");
      expect(await texts(client, `${rows} [data-zuno-part="match"]`)).toEqual(["lantern"]);
      const [snippet] = await texts(client, `${rows} [data-zuno-part="subtitle"]`);
      expect(snippet).toContain("lantern over the water");
      expect(snippet).not.toMatch(/[\u0001\u0002]/);
    });
  });
});
