// Browsing the library in the real program over the scanned fixture library: Home greets with
// the library's stats and its three albums under Recently added, a tile's play button queues its
// album in the core with the album as the source and the player bar follows, and "Shuffle all"
// starts a smart shuffle. The Genres screen shows the fixture's three genres, Electronic's Songs
// tab lists its album's songs and its "Play all" queues them; the Years screen shows the decades,
// the 2010s' albums, and plays 2021. The Albums screen shows the three albums and filters them;
// an album's page lists its songs and facts, plays from a row into the core's queue, and keeps a
// like in the library across a reload, and its hero takes the cover's accent colours under a
// theme that asks for them; an artist's page lists the artist's album and starts a
// radio, or shows why the core could not. "Change cover" on that album, with online access off,
// says how to turn it on, takes a picture from the file picker and goes back to the files'
// artwork, and refuses a text file named .png; the artist's page has no About section until its
// information is hidden, and showing it again takes the section away. The Folders screen shows
// the library folder with its songs, opens its artist and album folders level by level, lists an album folder's songs from the
// library, plays everything below the root into the core's queue, shows a folder in the file
// manager without an error, and shows "No songs here" for a path that names no folder. One program start and one library for the whole file;
// the log is checked after every test.
import { execFileSync, spawn } from "node:child_process";
import { existsSync, readFileSync, realpathSync, writeFileSync } from "node:fs";
import { basename, join, relative, sep } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { element, goTo, invoke, waitForPage, waitForRender } from "./support/page.js";
import { startProgram } from "./support/program.js";
import { environmentOf, waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";

/** The WCAG contrast ratio of two #rrggbb colours. */
function contrast(first, second) {
  const luminance = (hex) => {
    const [r, g, b] = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16) / 255).map((c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

const home = '[data-zuno="home"]';
const recentlyAdded = `${home} [data-zuno="home-shelf"][data-zuno-part="recently-added"]`;
const bar = '[data-zuno="player-bar"]';

const text = (client, selector) => client.executeScript("return document.querySelector(arguments[0])?.textContent ?? null", [selector]);
const texts = (client, selector) => client.executeScript("return [...document.querySelectorAll(arguments[0])].map((node) => node.textContent)", [selector]);

/** Clicks the element of `selector` whose text is `wanted`, once there is one. */
async function clickByText(client, selector, wanted, what) {
  await waitFor(
    () =>
      client.executeScript(
        `const found = [...document.querySelectorAll(arguments[0])].find((node) => node.textContent.trim() === arguments[1]);
         if (!found) return null;
         found.click();
         return true;`,
        [selector, wanted],
      ),
    15_000,
    what,
    100,
  );
}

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

/** The core's queue once its source is of `kind` and it holds `count` entries. */
function waitForQueue(client, kind, count, what) {
  return waitFor(
    async () => {
      const state = await invoke(client, "get_queue_state");
      return state.source?.kind === kind && state.entries.length === count ? state : null;
    },
    15_000,
    what,
    200,
  );
}

/** Presses Enter on whatever has focus. */
async function pressEnter(client) {
  await client.performActions([{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: "\uE007" }, { type: "keyUp", value: "\uE007" }] }]);
  await client.releaseActions();
}

describe("browsing the library in the program", () => {
  const suite = programSuite("browse-library");
  const { profile } = suite;
  /** @type {Awaited<ReturnType<typeof addFixtureLibrary>>["library"]} */
  let library;
  const page = () => suite.page();

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    ({ library } = await addFixtureLibrary(profile, page()));
  }, 120_000);

  it("lands on Home with the library's stats and its three albums under Recently added", async () => {
    const client = page();
    await element(client, home);
    expect(await client.executeScript("return location.pathname", [])).toBe("/home");
    const albums = new Set(library.files.map((file) => file.album));
    const artists = new Set(library.files.map((file) => file.albumartist));
    const stats = await waitFor(
      async () => {
        const line = await text(client, '[data-zuno="home-stats"] [data-zuno-part="stats"]');
        return line?.startsWith(`${library.files.length} tracks`) ? line : null;
      },
      30_000,
      "the stats line to count every fixture file",
      200,
    );
    expect(stats).toMatch(new RegExp(`^${library.files.length} tracks · ${albums.size} albums · ${artists.size} artists · [\\d.]+ hours? · 1 folder$`));
    const titles = await waitFor(
      async () => {
        const shown = await client.executeScript(
          `return [...document.querySelectorAll(arguments[0])].map((title) => title.textContent)`,
          [`${recentlyAdded} [data-zuno="album-tile"] [data-zuno-part="title"]`],
        );
        return shown.length === albums.size ? shown : null;
      },
      15_000,
      "every fixture album under Recently added",
      200,
    );
    expect([...titles].sort()).toEqual([...albums].sort());
  });

  it('plays "Night Transit" from its tile: the core queues its eight songs with the album as the source, and the bar shows the first', async () => {
    const client = page();
    const play = `${recentlyAdded} [data-zuno="album-tile"] button[aria-label="Play Night Transit"]`;
    await element(client, play);
    // The button shows while its tile holds focus; Enter presses it as a user's key would.
    await client.executeScript("document.querySelector(arguments[0]).focus(); return null", [play]);
    await pressEnter(client);
    const queue = await waitFor(
      async () => {
        const state = await invoke(client, "get_queue_state");
        return state.source?.kind === "album" ? state : null;
      },
      15_000,
      "the album in the core's queue",
      200,
    );
    expect(queue.source.label).toBe("Night Transit");
    const rows = await invoke(client, "tracks_by_ids", { ids: queue.entries.map((entry) => entry.trackId) });
    const expected = library.files.filter((file) => file.album === "Night Transit");
    expect(rows).toHaveLength(expected.length);
    expect(expected).toHaveLength(8);
    expect(rows.every((row) => row.album === "Night Transit")).toBe(true);
    expect(queue.source.id).toBeGreaterThan(0);
    await waitFor(async () => (await text(client, `${bar} [data-zuno-part="title"]`)) === rows[0].title, 15_000, "the album's first title in the bar", 100);
  });

  it('"Shuffle all" starts a smart shuffle', async () => {
    const client = page();
    const button = await waitFor(
      () =>
        client.executeScript(
          `const button = [...document.querySelectorAll(arguments[0])].find((b) => b.textContent.trim() === "Shuffle all" && !b.disabled);
           return button ? true : null;`,
          [`${home} [data-zuno="screen-header"] button`],
        ),
      10_000,
      "Shuffle all enabled",
      100,
    );
    expect(button).toBe(true);
    await client.executeScript(
      `[...document.querySelectorAll(arguments[0])].find((b) => b.textContent.trim() === "Shuffle all").click(); return null`,
      [`${home} [data-zuno="screen-header"] button`],
    );
    const queue = await waitFor(
      async () => {
        const state = await invoke(client, "get_queue_state");
        return state.source?.kind === "shuffle" ? state : null;
      },
      15_000,
      "a shuffle in the core's queue",
      200,
    );
    expect(queue.entries.length).toBeGreaterThan(0);
  });

  it("the Genres screen shows Ambient, Electronic and Folk with eight songs each", async () => {
    const client = page();
    await client.elementClick(await element(client, '[data-zuno="sidebar"] a[data-zuno-part="item"][href$="/genres"]'));
    const cards = '[data-zuno="genres"] [data-zuno="genre-card"]';
    const titles = await waitForTexts(client, `${cards} [data-zuno-part="title"]`, ["Ambient", "Electronic", "Folk"], "the three genres");
    expect(titles).toEqual(["Ambient", "Electronic", "Folk"]);
    const subtitles = await texts(client, `${cards} [data-zuno-part="subtitle"]`);
    expect(subtitles.every((line) => line.startsWith("8 songs · "))).toBe(true);
  });

  it("Electronic's Songs tab lists the eight \"Night Transit\" songs, and its \"Play all\" queues them", async () => {
    const client = page();
    await clickByText(client, '[data-zuno="genres"] [data-zuno="genre-card"] [data-zuno-part="title"]', "Electronic", "Electronic's card");
    await element(client, '[data-zuno="genre-detail"]');
    await clickByText(client, '[data-zuno="genre-detail"] [role="tab"]', "Songs8", "the Songs tab");
    const expected = library.files.filter((file) => file.album === "Night Transit").map((file) => file.title);
    expect(expected).toHaveLength(8);
    // Each row's play button names its title.
    const shown = await waitFor(
      async () => {
        const titles = await client.executeScript(
          `return [...document.querySelectorAll('[data-zuno="genre-detail"] [data-zuno="track-row"] [data-zuno-part="play"]')]
             .map((button) => button.getAttribute("aria-label").replace(/^Play /, ""))`,
          [],
        );
        return [...titles].sort().join("\n") === [...expected].sort().join("\n") ? titles : null;
      },
      15_000,
      "the genre's songs in the table",
      200,
    );
    expect(shown).toHaveLength(8);

    await client.elementClick(await element(client, '[data-zuno="genre-detail"] [data-zuno-part="play-all"]'));
    const queue = await waitForQueue(client, "tracks", 8, "the genre's songs in the core's queue");
    const rows = await invoke(client, "tracks_by_ids", { ids: queue.entries.map((entry) => entry.trackId) });
    expect(rows.map((row) => row.title).sort()).toEqual([...expected].sort());
    expect(rows.every((row) => row.genre === "Electronic")).toBe(true);
  });

  it("the Years screen shows the 2010s and the 2020s, the 2010s' two albums, and plays the eight songs of 2021", async () => {
    const client = page();
    await client.elementClick(await element(client, '[data-zuno="sidebar"] a[data-zuno-part="item"][href$="/years"]'));
    const decades = '[data-zuno="years"] [data-zuno-part="decades"] button';
    const labels = await waitFor(
      async () => {
        const shown = await client.executeScript("return [...document.querySelectorAll(arguments[0])].map((chip) => chip.firstChild?.textContent ?? '')", [decades]);
        return shown.length === 2 ? shown : null;
      },
      15_000,
      "the two decade chips",
      200,
    );
    expect(labels).toEqual(["2020s", "2010s"]);
    await client.executeScript("[...document.querySelectorAll(arguments[0])][1].click(); return null", [decades]);
    const albums = library.files.filter((file) => file.date === "2016" || file.date === "2019").map((file) => file.album);
    await waitForTexts(client, '[data-zuno="years"] [data-zuno="album-tile"] [data-zuno-part="title"]', [...new Set(albums)], "the 2010s' albums");

    await client.executeScript("[...document.querySelectorAll(arguments[0])][0].click(); return null", [decades]);
    await clickByText(client, '[data-zuno="years"] [data-zuno-part="years"] button', "20218 · 8 songs", "the 2021 chip");
    await waitFor(
      () => client.executeScript("return document.querySelector(arguments[0])?.getAttribute('aria-label') === 'Play all from 2021' || null", ['[data-zuno="years"] [data-zuno-part="play-all"]']),
      10_000,
      '"Play all from 2021"',
      100,
    );
    await client.elementClick(await element(client, '[data-zuno="years"] [data-zuno-part="play-all"]'));
    const queue = await waitForQueue(client, "tracks", 8, "the songs of 2021 in the core's queue");
    const rows = await invoke(client, "tracks_by_ids", { ids: queue.entries.map((entry) => entry.trackId) });
    expect(rows.every((row) => row.year === 2021)).toBe(true);
  });

  it('the Albums screen shows the three albums, and the filter "night" leaves "Night Transit"', async () => {
    const client = page();
    await client.elementClick(await element(client, '[data-zuno="sidebar"] a[data-zuno-part="item"][href$="/albums"]'));
    const titles = '[data-zuno="albums"] [data-zuno="album-tile"] [data-zuno-part="title"]';
    await waitForTexts(client, titles, [...new Set(library.files.map((file) => file.album))], "the three albums");
    const filter = await element(client, '[data-zuno="albums"] [data-zuno-part="filter"]');
    await client.elementSendKeys(filter, "night");
    await waitForTexts(client, titles, ["Night Transit"], "the filtered album");
    // The router writes a plain word as it is, and JSON-encodes what could read as another value.
    await waitFor(
      () => client.executeScript("const q = new URL(location.href).searchParams.get('q'); return q === 'night' || q === JSON.stringify('night') || null", []),
      10_000,
      "q in the address",
      100,
    );
  });

  it("Night Transit's page shows its eight songs and its facts, and a row plays the album from its place", async () => {
    const client = page();
    await clickByText(client, '[data-zuno="albums"] [data-zuno="album-tile"] [data-zuno-part="title"]', "Night Transit", "Night Transit's tile");
    const rows = '[data-zuno="album-detail"] [data-zuno="album-track"]';
    const expected = library.files.filter((file) => file.album === "Night Transit");
    await waitFor(async () => ((await texts(client, `${rows} [data-zuno-part="title"]`)).length === expected.length ? true : null), 15_000, "the album's songs", 200);
    const shown = await texts(client, `${rows} [data-zuno-part="title"]`);
    expect([...shown].sort()).toEqual(expected.map((file) => file.title).sort());
    expect(await text(client, '[data-zuno="album-detail"] [data-zuno-part="facts"]')).toMatch(/^2021 · 8 songs · \S+( · \d+ plays?)?$/);

    const answer = await invoke(client, "album_page", { albumId: Number(await client.executeScript("return location.pathname.split('/')[2]", [])) });
    const playable = answer.tracks.filter((track) => !track.unavailable).map((track) => track.id);
    await client.executeScript("document.querySelectorAll(arguments[0])[2].click(); return null", [`${rows} [data-zuno-part="row"]`]);
    const queue = await waitFor(
      async () => {
        const state = await invoke(client, "get_queue_state");
        return state.source?.kind === "album" && state.source.id === answer.album.albumId && state.currentIndex === 2 ? state : null;
      },
      15_000,
      "the album in the core's queue from its third song",
      200,
    );
    expect(queue.entries.map((entry) => entry.trackId)).toEqual(playable);
  });

  it("a like of the album is in the library: the page shows it after a reload", async () => {
    const client = page();
    const like = '[data-zuno="album-detail"] [data-zuno-part="hero"] button[aria-pressed]';
    await client.elementClick(await element(client, like));
    await waitFor(() => client.executeScript("return document.querySelector(arguments[0])?.getAttribute('aria-pressed') === 'true' || null", [like]), 10_000, "the like pressed", 100);
    const albumId = Number(await client.executeScript("return location.pathname.split('/')[2]", []));
    await waitFor(async () => ((await invoke(client, "album_page", { albumId })).liked ? true : null), 10_000, "the core to hold the like", 100);
    await client.refresh();
    await waitForPage(client, "the album page after the reload");
    await waitFor(() => client.executeScript("return document.querySelector(arguments[0])?.getAttribute('aria-pressed') === 'true' || null", [like]), 15_000, "the like shown after the reload", 100);
  });

  it("an album page's hero carries the accent colours that cover_accent gives for the embedded cover, under a theme that takes them", async () => {
    const client = page();
    const hero = '[data-zuno="album-detail"] [data-zuno-part="hero"]';
    const heroAccent = () =>
      client.executeScript(
        "const hero = document.querySelector(arguments[0]); return hero ? ['--art-accent', '--art-accent-foreground', '--art-accent-wash'].map((name) => hero.style.getPropertyValue(name)) : null",
        [hero],
      );
    const left = await client.executeScript("return location.pathname + location.search", []);
    // The album of the one file with an embedded cover.
    const albums = await invoke(client, "albums_page", {
      args: { text: null, sort: "title", dir: "asc", offset: 0, limit: 10, liked: false, genre: null, yearMin: null, yearMax: null },
    });
    const album = albums.rows.find((row) => row.coverHash !== "");
    expect(album).toBeDefined();
    const answer = await invoke(client, "cover_accent", { coverHash: album.coverHash });
    expect(answer?.dark).toMatch(/^#[0-9a-f]{6}$/i);
    await goTo(client, `/albums/${album.albumId}`);
    // The default theme takes no colours from covers.
    const shownDefault = await waitFor(heroAccent, 10_000, "the hero", 100);
    expect(shownDefault).toEqual(["var(--primary)", "var(--primary-foreground)", "transparent"]);

    const catalog = /** @type {any} */ (await invoke(client, "load_themes"));
    const settings = await invoke(client, "get_settings");
    const before = settings.appearance.activeThemeId ?? "rirev";
    const base = catalog.themes.find((/** @type {any} */ theme) => theme.id === before);
    const strong = { ...base, id: "cover-colours", name: "Cover colours", artwork_accent: "strong" };
    expect(await invoke(client, "save_theme", { item: strong })).toBe("cover-colours");
    await invoke(client, "set_active_theme", { id: "cover-colours" });
    await client.refresh();
    await waitForPage(client, "the album page in the new theme");
    const accent = await waitFor(async () => {
      const shown = await heroAccent();
      return shown && /^#[0-9a-f]{6}$/.test(shown[0]) ? shown : null;
    }, 15_000, "the hero's accent from the cover", 100);
    expect(accent[2]).toBe(accent[0]);
    expect(["#000000", "#ffffff"]).toContain(accent[1]);
    // The cover's colour for the theme's appearance as it stands when readable, else moved until it is.
    const source = (strong.appearance === "light" ? answer.light : answer.dark).toLowerCase();
    const readable = (color) => Math.min(contrast(color, strong.colors.background), contrast(color, strong.colors.card)) >= 4.5;
    if (readable(source)) expect(accent[0]).toBe(source);
    else expect(readable(accent[0])).toBe(true);

    await invoke(client, "set_active_theme", { id: before });
    await client.refresh();
    await waitForPage(client, "the album page in the theme before");
    await goTo(client, left);
    await waitFor(() => client.executeScript("return location.pathname + location.search === arguments[0] || null", [left]), 10_000, "the page left before", 100);
  });

  describe('"Change cover" on Night Transit, with online access off', () => {
    const dialog = '[data-zuno="album-cover-dialog"]';
    const needsOnline = "Turn on online access and Album covers in Settings → Online to look for covers.";
    const albumIdOf = async (client) => Number(await client.executeScript("return location.pathname.split('/')[2]", []));
    const toastShown = (client, wanted, what) =>
      waitFor(async () => ((await texts(client, '[data-zuno="toast"]')).some((toast) => toast.includes(wanted)) ? true : null), 15_000, what, 100);
    const dialogText = (client) => text(client, dialog);
    /** Opens the dialog and waits for the state of the album's cover to be read. */
    async function openCoverDialog(client, expected) {
      await clickByText(client, '[data-zuno="album-detail"] [data-zuno-part="actions"] button', "Change cover", "the Change cover button");
      await waitFor(async () => ((await dialogText(client))?.includes(expected) ? true : null), 15_000, `the dialog to say "${expected}"`, 100);
    }
    const closeDialog = async (client) => {
      await client.executeScript('document.querySelector(arguments[0])?.click(); return null', [`${dialog} [data-zuno-part="close"]`]);
      await waitFor(async () => ((await dialogText(client)) === null ? true : null), 10_000, "the dialog to close", 100);
    };

    it("says how to turn online covers on, and takes a PNG from the file picker as the cover, drawn through the zuno scheme", async () => {
      const client = page();
      const albumId = await albumIdOf(client);
      await openCoverDialog(client, needsOnline);
      expect(await dialogText(client)).toContain("This is the artwork from the files, or none.");
      expect(await texts(client, `${dialog} button`)).not.toContain("Find covers");

      const picture = join(profile.home, "night-transit-cover.png");
      execFileSync("ffmpeg", ["-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=teal:s=300x300,format=rgb24", "-frames:v", "1", "-update", "1", picture]);
      profile.answerDialogs([picture]);
      await clickByText(client, `${dialog} button`, "Choose an image…", "Choose an image…");
      await toastShown(client, "Cover changed.", 'the toast "Cover changed."');
      await waitFor(async () => ((await dialogText(client)) === null ? true : null), 10_000, "the dialog to close", 100);
      const options = await invoke(client, "cover_options", { albumId });
      expect(options.chosen).toBe("user");
      const drawn = await waitFor(
        () =>
          client.executeScript(
            `const img = document.querySelector('[data-zuno="album-detail"] [data-zuno-part="hero"] img');
             return img && img.complete && img.naturalWidth > 0 ? img.src : null;`,
            [],
          ),
        15_000,
        "the hero's new cover to load",
        100,
      );
      expect(drawn).toMatch(new RegExp(`^zuno://localhost/cover/${options.current.replace(".", "\\.")}\\?s=\\d+$`));
    });

    it("reopened, it tells the cover came from a file; the revert goes back to the files' artwork", async () => {
      const client = page();
      const albumId = await albumIdOf(client);
      await openCoverDialog(client, "You chose this cover from an image file.");
      await clickByText(client, `${dialog} button`, "Use the artwork from the files again", "the revert button");
      await toastShown(client, "Back to the artwork from the files.", "the revert's toast");
      await waitFor(async () => ((await dialogText(client)) === null ? true : null), 10_000, "the dialog to close", 100);
      expect((await invoke(client, "cover_options", { albumId })).chosen).toBeNull();
    });

    it("a text file named .png shows the image error and changes nothing", async () => {
      const client = page();
      const albumId = await albumIdOf(client);
      const before = await invoke(client, "cover_options", { albumId });
      const fake = join(profile.home, "not-a-picture.png");
      writeFileSync(fake, "This is a text file, not a picture.\n");
      await openCoverDialog(client, needsOnline);
      suite.log.expected.push(/IpcError ERROR_DECODE_COVER_IMAGE/);
      profile.answerDialogs([fake]);
      await clickByText(client, `${dialog} button`, "Choose an image…", "Choose an image…");
      await toastShown(client, "Couldn't read the cover image of this file.", "the image error's own text");
      expect(await dialogText(client)).toContain("This is the artwork from the files, or none.");
      expect(await invoke(client, "cover_options", { albumId })).toEqual(before);
      await closeDialog(client);
    });
  });

  it('Mira Solen\'s page shows "Aurora Lines" under Albums, and Radio shows what the core answered', async () => {
    const client = page();
    const found = await invoke(client, "artists_page", { args: { text: "Mira Solen", sort: "name", dir: "asc", offset: 0, limit: 10, liked: false, genre: null } });
    const artist = found.rows.find((row) => row.artist === "Mira Solen");
    expect(artist).toBeDefined();
    await goTo(client, `/artists/${artist.artistId}`);
    await waitForTexts(client, '[data-zuno="artist-detail"] [data-zuno-part="albums"] [data-zuno="album-tile"] [data-zuno-part="title"]', ["Aurora Lines"], "Aurora Lines under Albums");

    const before = (await invoke(client, "get_queue_state")).source?.kind;
    expect(before).not.toBe("radio");
    await clickByText(client, '[data-zuno="artist-detail"] [data-zuno-part="actions"] button', "Radio", "the Radio button");
    const nothingSimilar = "Nothing in your library is similar enough to start a radio.";
    const outcome = await waitFor(
      async () => {
        const state = await invoke(client, "get_queue_state");
        if (state.source?.kind === "radio") return { radio: state };
        const toasts = await texts(client, '[data-zuno="toast"]');
        return toasts.some((toast) => toast.includes(nothingSimilar)) ? { refused: toasts } : null;
      },
      15_000,
      "a radio queue or the core's refusal",
      200,
    );
    if (outcome.radio) {
      expect(outcome.radio.source.label).toBe("Radio · Mira Solen");
      expect(outcome.radio.entries.length).toBeGreaterThan(0);
      expect(await texts(client, '[data-zuno="toast"]')).not.toContain(nothingSimilar);
    } else {
      expect((await invoke(client, "get_queue_state")).source?.kind).not.toBe("radio");
    }
  });

  it("Mira Solen's page has no About section; hidden through invoke and reloaded it shows the note, and \"Show it again\" takes the section away", async () => {
    const client = page();
    const found = await invoke(client, "artists_page", { args: { text: "Mira Solen", sort: "name", dir: "asc", offset: 0, limit: 10, liked: false, genre: null } });
    const { artistId } = found.rows.find((row) => row.artist === "Mira Solen");
    const about = '[data-zuno="artist-detail"] [data-zuno-part="artist-about"]';
    const sectionGone = (what) => waitFor(async () => ((await text(client, about)) === null ? true : null), 15_000, what, 100);
    await goTo(client, `/artists/${artistId}`);
    await waitForTexts(client, '[data-zuno="artist-detail"] [data-zuno-part="albums"] [data-zuno="album-tile"] [data-zuno-part="title"]', ["Aurora Lines"], "Aurora Lines under Albums");
    await sectionGone("no About section with online access off");

    expect((await invoke(client, "artist_info_set_hidden", { artistId, hidden: true })).state).toBe("hidden");
    await client.refresh();
    await waitForPage(client, "the artist page after the reload");
    const hiddenNote = "The bio and picture from the internet are hidden for this artist.";
    await waitFor(async () => ((await text(client, about))?.includes(hiddenNote) ? true : null), 15_000, "the hidden note", 100);
    await clickByText(client, `${about} button`, "Show it again", '"Show it again"');
    await sectionGone("the section gone once shown again");
    expect((await invoke(client, "artist_info_get", { artistId })).state).toBe("noMatch");
  });

  describe("the Folders screen", () => {
    const tree = '[data-zuno="folders"] [data-zuno="folder-tree"]';
    const pane = '[data-zuno="folder-pane"]';
    const item = `${tree} [data-zuno="folder-tree-item"]`;
    /** The folders of the fixture files below the library folder: artist, then album. */
    const folderOf = (file) => relative(library.folder, file.path).split(sep).slice(0, -1);
    const namesAt = (client, level) =>
      client.executeScript("return [...document.querySelectorAll(arguments[0])].map((node) => node.querySelector('[data-zuno-part=\"name\"]').textContent)", [
        `${item}[aria-level="${level}"]`,
      ]);
    let rootId = 0;
    // The stand-in file manager of our own tests (zuno-file-manager-standin), on the bus of the
    // driver's session that the program inherits, records what it is asked to show.
    const records = join(profile.home, "browse-file-manager-calls.jsonl");
    /** @type {import("node:child_process").ChildProcess | undefined} */
    let standIn;
    const shownFolders = () =>
      existsSync(records)
        ? readFileSync(records, "utf8")
            .split("\n")
            .filter((line) => line.length > 0)
            .map((line) => JSON.parse(line))
            .filter((call) => call.method === "ShowFolders" || call.method === "ShowItems")
            .flatMap((call) => call.uris.map((uri) => fileURLToPath(uri)))
        : [];

    beforeAll(async () => {
      const program = process.env.ZUNO_E2E_FILE_MANAGER;
      if (!program) throw new Error("ZUNO_E2E_FILE_MANAGER is not set: run the end-to-end tests through ctest");
      const driverPid = suite.started().driverPid();
      const bus = driverPid === null ? undefined : environmentOf(driverPid).DBUS_SESSION_BUS_ADDRESS;
      if (!bus) throw new Error("the driver's D-Bus session address was not found");
      const ready = join(profile.home, "browse-file-manager-ready");
      standIn = spawn(program, [records, ready], { env: { ...profile.env, DBUS_SESSION_BUS_ADDRESS: bus }, stdio: ["ignore", "ignore", "inherit"] });
      await waitFor(() => existsSync(ready), 10_000, "the stand-in file manager to own its name", 50);
    });

    afterAll(() => {
      standIn?.kill("SIGTERM");
    });

    it("/folders shows the library folder with its 24 songs", async () => {
      const client = page();
      rootId = (await invoke(client, "roots_list"))[0].id;
      await client.elementClick(await element(client, '[data-zuno="sidebar"] a[data-zuno-part="item"][href$="/folders"]'));
      const name = basename(library.folder);
      expect(library.files).toHaveLength(24);
      await waitFor(
        () => client.executeScript("return document.querySelector(arguments[0])?.getAttribute('aria-label') ?? null", [`${item}[data-key="${rootId}:"]`]).then((label) => label === `${name}, 24 songs` || null),
        15_000,
        "the root's node with its count",
        100,
      );
    });

    // Library health III's folders_tree is on main: these steps open the real levels.
    it("opens the three artist folders, then each one's album folder", async () => {
      const client = page();
      const artists = [...new Set(library.files.map((file) => folderOf(file)[0]))];
      expect(artists).toHaveLength(3);
      await waitForTexts(client, `${item}[aria-level="2"] [data-zuno-part="name"]`, artists, "the artist folders");
      for (const artist of artists) {
        await client.executeScript("document.querySelector(arguments[0]).click(); return null", [`${item}[data-key="${rootId}:${artist}"] [data-zuno-part="expander"]`]);
      }
      const albums = [...new Set(library.files.map((file) => folderOf(file)[1]))];
      await waitForTexts(client, `${item}[aria-level="3"] [data-zuno-part="name"]`, albums, "the album folders");
      expect(await namesAt(client, 3)).toHaveLength(3);
    });

    it("an album folder's table lists its eight songs from the library", async () => {
      const client = page();
      const [artist, album] = folderOf(library.files[0]);
      const expected = library.files.filter((file) => folderOf(file).join("/") === `${artist}/${album}`).map((file) => file.title);
      expect(expected).toHaveLength(8);
      await client.executeScript("document.querySelector(arguments[0]).click(); return null", [`${item}[data-key="${rootId}:${artist}/${album}"]`]);
      await waitFor(
        async () => {
          const titles = await client.executeScript(
            `return [...document.querySelectorAll('${pane} [data-zuno="track-row"] [data-zuno-part="play"]')].map((button) => button.getAttribute("aria-label").replace(/^Play /, ""))`,
            [],
          );
          return [...titles].sort().join("\n") === [...expected].sort().join("\n") ? titles : null;
        },
        15_000,
        "the album folder's songs",
        200,
      );
    });

    it("Play on the root fills the core's queue with all 24 songs as a track list", async () => {
      const client = page();
      await client.executeScript("document.querySelector(arguments[0]).click(); return null", [`${item}[data-key="${rootId}:"]`]);
      await waitFor(() => client.executeScript("return document.querySelector(arguments[0])?.textContent ?? null", [`${pane} h2`]).then((title) => title === basename(library.folder) || null), 10_000, "the root shown", 100);
      const play = `${pane} [data-zuno-part="actions"] [data-zuno-part="play"]:not([disabled])`;
      await client.elementClick(await element(client, play));
      const queue = await waitForQueue(client, "tracks", 24, "the root's songs in the core's queue");
      expect(queue.source).toEqual({ kind: "tracks", id: null, label: "" });
      const rows = await invoke(client, "tracks_by_ids", { ids: queue.entries.map((entry) => entry.trackId) });
      expect(rows.map((row) => row.title).sort()).toEqual(library.files.map((file) => file.title).sort());
    });

    it("Show in the file manager asks the session's file manager for the root, without an error", async () => {
      const client = page();
      await client.elementClick(await element(client, `${pane} button[aria-label="Show ${basename(library.folder)} in the file manager"]`));
      await waitFor(() => (shownFolders().some((path) => path === realpathSync(library.folder)) ? true : null), 15_000, "the file manager asked to show the root", 100);
      expect(await texts(client, '[data-zuno="toast"]')).toEqual([]);
    });

    it('a path that names no folder shows "No songs here"', async () => {
      const client = page();
      await goTo(client, `/folders?root=${rootId}&path=${encodeURIComponent(JSON.stringify("No Such Folder"))}`);
      await waitFor(
        () => client.executeScript("return document.querySelector(arguments[0])?.textContent ?? null", [`${pane} [data-zuno="empty-state"] [data-zuno-part="title"]`]).then((title) => title === "No songs here" || null),
        15_000,
        '"No songs here"',
        100,
      );
    });
  });
});
