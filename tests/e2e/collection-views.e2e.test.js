// The Time Machine and the Library health screen in the real program, over a fixture library of
// its own (one of its files is deleted on the way): three tracks played to their end on the null
// sink show as 3 plays of "Last 7 days", in Top songs and in the listening clock's cell of their
// weekday and hour, as time_machine_report says; the FLAC and MP3 twins show as duplicate groups
// of 2, as many as library_health_report counts; the deleted file shows on Missing, Forget hides
// it and Undo brings it back; "Locate…" answered with another album's folder finds nothing. The
// lyrics views draw a playing song's lines, import a file, and the lyrics editor types, taps along
// with the song, saves, exports, deletes with Undo and imports; online lyrics stay off. The
// Matches tab shows the core's untried count with "Find matches" off while online access is off,
// and on once online access (agreed to in the scripted dialog) and Tag matching are on; no step
// starts a run, so nothing reaches the network.
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";

import { beforeAll, describe, expect, it } from "vitest";

import { makeFixtureLibrary } from "./support/fixtures.js";
import { clickUnobscured, element, goTo, invoke, waitForPage } from "./support/page.js";
import { startProgram } from "./support/program.js";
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

const timeMachine = '[data-zuno="time-machine"]';
const health = '[data-zuno="library-health"]';

const keys = { control: "\uE009", shift: "\uE008", escape: "\uE00C", space: "\uE00D", enter: "\uE007", delete: "\uE017", none: "\uE000" };

async function press(client, ...values) {
  await client.performActions([
    { type: "key", id: "keyboard", actions: [...values.map((value) => ({ type: "keyDown", value })), ...values.reverse().map((value) => ({ type: "keyUp", value }))] },
  ]);
  await client.releaseActions();
}

const lyricsPanel = '[data-zuno="lyrics-panel"]';

const texts = (client, selector) => client.executeScript("return [...document.querySelectorAll(arguments[0])].map((node) => node.textContent.trim())", [selector]);

/** Clicks the element of `selector` whose text (or accessible label) is `wanted`, once there is one. */
async function clickByText(client, selector, wanted, what) {
  await waitFor(
    () =>
      client.executeScript(
        `const found = [...document.querySelectorAll(arguments[0])].find(
           (node) => node.textContent.trim() === arguments[1] || node.getAttribute("aria-label") === arguments[1]);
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

/** Listens to `event`; the page counts what it hears in window.__zunoE2eViews. */
const listen = (client, event) =>
  client.executeScript(
    `window.__zunoE2eViews = window.__zunoE2eViews ?? {};
     window.__zunoE2eViews[arguments[0]] = 0;
     window.__ZUNO_IPC__.listen(arguments[0], () => { window.__zunoE2eViews[arguments[0]] += 1; });
     return null;`,
    [event],
  );
const heard = (client, event) => client.executeScript("return window.__zunoE2eViews?.[arguments[0]] ?? 0", [event]);

describe("the Time Machine and the Library health screen in the program", () => {
  const suite = programSuite("collection-views");
  const { profile } = suite;
  const page = () => suite.page();
  /** @type {ReturnType<typeof makeFixtureLibrary>} */
  let library;
  /** @type {Array<{ id: number, title: string, durationMs: number }>} */
  let played = [];

  beforeAll(async () => {
    library = makeFixtureLibrary(join(profile.home, "views-library"));
    suite.run = await startProgram(profile, suite.started());
    await waitForPage(page(), "the first page to settle");
    const client = page();
    await listen(client, "library:scan-complete");
    profile.answerDialogs([library.folder]);
    expect(await invoke(client, "select_library_folder")).not.toBeNull();
    const ids = await waitFor(
      async () => {
        const found = await invoke(client, "tracks_ids", { args: allTracks });
        return found.length === library.files.length ? found : null;
      },
      60_000,
      "the scan to list every fixture file",
      500,
    );
    const rows = await invoke(client, "tracks_by_ids", { ids });
    played = [...rows].sort((a, b) => a.durationMs - b.durationMs).slice(0, 3);
    await invoke(client, "play_queue", { trackIds: played.map((row) => row.id), startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
    const total = played.reduce((sum, row) => sum + row.durationMs, 0);
    await waitFor(
      async () => {
        const history = await invoke(client, "history_page", { args: { limit: 100 } });
        return history.events.filter((event) => event.counted).length === 3 ? history : null;
      },
      total + 30_000,
      "the three plays to reach the history",
      250,
    );
    // The page that started without a library folder shows the first-run branch until reloaded.
    await client.refresh();
    await waitForPage(client, "the page to settle after the reload");
    await listen(client, "library:scan-complete");
  }, 180_000);

  it('shows the three plays for "Last 7 days", in Top songs and in the clock, as the report says', async () => {
    const client = page();
    await client.elementClick(await element(client, '[data-zuno="sidebar"] a[data-zuno-part="item"][href*="/time-machine"]'));
    await client.elementClick(await element(client, `${timeMachine} [data-zuno="time-machine-period"] [role="combobox"]`));
    await clickByText(client, '[data-zuno="select-option"]', "Last 7 days", "the Last 7 days option");
    await waitFor(async () => (await texts(client, `${timeMachine} [data-card="plays"] span:last-child`))[0] === "3", 15_000, "3 plays on the card", 200);
    const songs = await waitFor(
      async () => {
        const shown = await texts(client, `[data-zuno="time-machine-top-tracks"] [data-zuno-part="item"]`);
        return shown.length === 3 ? shown : null;
      },
      15_000,
      "three top songs",
      200,
    );
    for (const row of played) expect(songs.some((text) => text.includes(row.title))).toBe(true);

    const history = await invoke(client, "history_page", { args: { limit: 100 } });
    const cells = await client.executeScript(
      `return arguments[0].map((ms) => { const at = new Date(ms); return ((at.getDay() + 6) % 7) * 24 + at.getHours(); });`,
      [history.events.map((event) => event.startedAt)],
    );
    const range = await client.executeScript(
      `const now = new Date();
       return { fromMs: new Date(now.getFullYear(), now.getMonth(), now.getDate() - 6).getTime(),
                toMs: new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1).getTime() };`,
      [],
    );
    const report = await invoke(client, "time_machine_report", { args: range });
    expect(report.plays).toBe(3);
    expect(report.topTracks.map((entry) => entry.track.id).sort()).toEqual(played.map((row) => row.id).sort());
    for (const cell of cells) {
      expect(report.heatmap[cell]).toBeGreaterThan(0);
      const level = await client.executeScript(
        `return document.querySelector('[data-zuno="time-machine-clock"] [data-zuno-part="cell"][data-weekday="' + arguments[0] + '"][data-hour="' + arguments[1] + '"]')?.dataset.level ?? null`,
        [Math.floor(cell / 24), cell % 24],
      );
      expect(Number(level)).toBeGreaterThan(0);
    }
  });

  it("lists the FLAC and MP3 twins as groups of 2, as many as the report counts", async () => {
    const client = page();
    const report = await invoke(client, "library_health_report");
    expect(report.duplicates.total).toBe(12);
    await client.elementClick(await element(client, '[data-zuno="sidebar"] a[data-zuno-part="item"][href*="/health"]'));
    await clickByText(client, `${health} [role="tab"]`, `Duplicates${report.duplicates.total}`, "the Duplicates tab");
    // Only the groups near the view are drawn; each says its place among all of them.
    const groups = `[...document.querySelectorAll('[data-zuno="library-health"] [data-zuno-part="group"]')]`;
    const drawn = () =>
      client.executeScript(
        `return ${groups}.map((group) => ({ kind: group.dataset.zunoKind, at: Number(group.getAttribute("aria-posinset")), of: Number(group.getAttribute("aria-setsize")), copies: group.querySelectorAll("li").length, label: group.querySelector("ul").getAttribute("aria-label") }))`,
        [],
      );
    const first = await waitFor(async () => ((await drawn()).length > 0 ? await drawn() : null), 15_000, "the first duplicate groups", 200);
    expect(first[0].at).toBe(1);
    for (const group of first) {
      expect(group).toMatchObject({ kind: "sameTags", of: report.duplicates.total, copies: 2, label: "Same artist, title and length, 2 copies" });
    }
    await client.executeScript(`document.querySelector('[data-scroll-restoration-id="library-health"]').scrollTo(0, 1e9)`, []);
    const last = await waitFor(
      async () => (await drawn()).find((group) => group.at === report.duplicates.total) ?? null,
      15_000,
      "the last duplicate group",
      200,
    );
    expect(last).toMatchObject({ kind: "sameTags", copies: 2 });
  });

  it("shows a deleted file on Missing; Forget hides it, Undo brings it back, and Locate… elsewhere finds nothing", async () => {
    const client = page();
    const lost = library.files[0];
    const elsewhere = dirname(library.files.find((file) => file.album !== lost.album).path);
    rmSync(lost.path);
    const scans = await heard(client, "library:scan-complete");
    const [root] = await invoke(client, "roots_list");
    await invoke(client, "root_rescan", { id: root.id });
    await waitFor(async () => (await heard(client, "library:scan-complete")) > scans, 60_000, "the rescan", 200);

    await clickByText(client, `${health} [role="tab"]`, "Missing1", "the Missing tab with its count");
    const forgetLabel = `Forget ${lost.title} · ${lost.artist}`;
    await clickByText(client, `${health} [data-zuno-part="missing"] button`, forgetLabel, "the lost track's Forget button");
    await waitFor(async () => (await invoke(client, "library_health_report")).missing.total === 0, 15_000, "the forget", 200);
    await clickByText(client, '[data-zuno="toast"] button', "Undo", "the toast's Undo");
    await waitFor(async () => (await invoke(client, "library_health_report")).missing.total === 1, 15_000, "the undo", 200);

    profile.answerDialogs([elsewhere]);
    await clickByText(client, `${health} [data-zuno-part="missing"] button`, `Locate the file of ${lost.title} · ${lost.artist}`, "the lost track's Locate button");
    await waitFor(
      async () => (await texts(client, '[data-zuno="toast"]')).some((text) => text.includes("No file in that folder has the same content.")),
      30_000,
      "the not-found toast",
      200,
    );
    const after = await invoke(client, "library_health_report");
    expect(after.missing.rows.map((row) => row.path)).toEqual([lost.path]);
  });
  describe("the Matches tab", () => {
    const run = `${health} [data-zuno-part="matches-run"]`;
    const lookups = `${health} [data-zuno-part="enrich"]`;
    /** The Find matches button's state and the text of what describes it (null: nothing). */
    const startButton = (client) =>
      client.executeScript(
        `const button = document.querySelector(arguments[0]);
         if (!button) return null;
         const note = button.getAttribute("aria-describedby");
         return { disabled: button.disabled, note: note ? document.getElementById(note)?.textContent ?? "" : null };`,
        [`${run} [data-zuno-part="matches-start"]`],
      );
    const idleLine = (untried) =>
      untried === 0 ? "No tracks to look up." : untried === 1 ? "1 track to look up." : `${untried.toLocaleString("en")} tracks to look up.`;

    it('with online off: "Find matches" disabled with its note, the untried count as the core says, nothing to review, the lookups off', async () => {
      const client = page();
      await goTo(client, "/health?tab=matches");
      const status = await invoke(client, "online_match_status");
      expect(status).toMatchObject({ available: false, running: false, pending: 0 });
      expect(status.untried).toBeGreaterThan(0);
      await waitFor(async () => (await texts(client, `${run} [data-zuno-part="matches-state"]`))[0] === idleLine(status.untried) || null, 15_000, "the untried count", 200);
      expect(await startButton(client)).toEqual({ disabled: true, note: "Turn on online access and Tag matching in Settings → Online to look tracks up." });
      await waitFor(async () => (await texts(client, `${health} [data-zuno="empty-state"] [data-zuno-part="title"]`)).includes("Nothing to review") || null, 15_000, "the empty review", 200);
      const state = await waitFor(
        () => client.executeScript(`const line = document.querySelector(arguments[0]); return line ? { phase: line.dataset.state, text: line.textContent } : null;`, [`${lookups} [data-zuno-part="enrich-state"]`]),
        15_000,
        "the background lookups' state",
        200,
      );
      expect(state.phase).toBe((await invoke(client, "enrich_status")).phase);
      expect(state.text).toMatch(/^Off: /);
      expect(await client.executeScript(`return document.querySelector(arguments[0]).disabled`, [`${lookups} [data-zuno-part="enrich-toggle"]`])).toBe(true);
    });

    it('online access agreed to and Tag matching on: "Find matches" is enabled without its note (not pressed); online goes off again', async () => {
      const client = page();
      // The confirmation's OK.
      profile.answerDialogs(["ok"]);
      expect(await invoke(client, "online_enable")).toBe(true);
      const settings = await invoke(client, "get_settings");
      await invoke(client, "update_settings", { update: { group: "online", value: { ...settings.online, enabled: true, tagMatching: true } } });
      await waitFor(async () => ((await startButton(client))?.disabled === false ? true : null), 15_000, "Find matches to be enabled", 200);
      expect(await startButton(client)).toEqual({ disabled: false, note: null });
      expect((await invoke(client, "online_match_status")).running).toBe(false);
      // Off again, as every other step of this file expects; no run was started.
      const now = await invoke(client, "get_settings");
      await invoke(client, "update_settings", { update: { group: "online", value: { ...now.online, enabled: false, tagMatching: false } } });
      await waitFor(async () => ((await startButton(client))?.disabled === true ? true : null), 15_000, "Find matches to be disabled again", 200);
      expect((await invoke(client, "online_match_status")).available).toBe(false);
    });
  });

  describe("the lyrics views", () => {
    /** @type {{ id: number, title: string, durationMs: number }} */
    let song;

    beforeAll(async () => {
      const client = page();
      const ids = await invoke(client, "tracks_ids", { args: allTracks });
      const rows = await invoke(client, "tracks_by_ids", { ids });
      song = rows.find((row) => row.title === "Glass Field");
      // One line every 0.8 s from 0.4 s, as long as the song lasts.
      const count = Math.floor((song.durationMs - 400) / 800);
      const lines = Array.from({ length: count }, (_, i) => ({ startMs: 400 + i * 800, text: `Glass line ${i + 1}` }));
      await invoke(client, "lyrics_save_user", { trackId: song.id, lines });
    });

    it("draws the synced lines of the playing song in the side panel (Ctrl+L), the lit line moving on while it plays", async () => {
      const client = page();
      // The panel first, so that the song plays its whole length while the page follows it.
      await press(client, keys.control, "l");
      await element(client, lyricsPanel);
      await invoke(client, "play_queue", { trackIds: [song.id], startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
      const lit = () => client.executeScript(`return document.querySelector('${lyricsPanel} [data-zuno="lyrics-line"][data-state="active"]')?.textContent ?? null`, []);
      const first = await waitFor(lit, 15_000, "a lit line in the side panel", 50);
      const drawn = await texts(client, `${lyricsPanel} [data-zuno="lyrics-line"]`);
      expect(drawn[0]).toBe("Glass line 1");
      await waitFor(async () => ((await lit()) !== first && (await lit()) !== null ? true : null), 10_000, "the lit line to move on", 50);
      await waitFor(async () => ((await invoke(client, "get_audio_state")).status !== "playing" ? true : null), song.durationMs + 15_000, "the song to end", 200);
    }, 60_000);

    it('"Lyrics sooner" stores offsetMs 100 and "Larger text" stores fontSize large', async () => {
      const client = page();
      await client.elementClick(await element(client, '[data-zuno="lyrics-timing-button"]'));
      await clickByText(client, '[data-zuno="popover"] button', "Lyrics sooner", "Lyrics sooner");
      await waitFor(async () => ((await invoke(client, "lyrics_get", { trackId: song.id, source: null })).offsetMs === 100 ? true : null), 10_000, "offsetMs 100", 200);
      await press(client, keys.escape);
      await clickByText(client, '[data-zuno="lyrics-toolbar"] button', "Larger text", "Larger text");
      await waitFor(async () => ((await invoke(client, "get_settings")).lyrics.fontSize === "large" ? true : null), 10_000, "fontSize large", 200);
    });

    it("Ctrl+Shift+L opens the fullscreen lyrics and Escape closes them", async () => {
      const client = page();
      await press(client, keys.control, keys.shift, "L");
      await element(client, '[data-zuno="karaoke"] [data-zuno-part="line"]');
      await press(client, keys.escape);
      await waitFor(async () => ((await client.executeScript(`return document.querySelector('[data-zuno="karaoke"]') === null`, [])) ? true : null), 10_000, "the fullscreen lyrics to close", 100);
    });

    it('"Import .lrc…" on a song without lyrics shows the file\'s lines; with online off the lookup answers "off" and no online button shows', async () => {
      const client = page();
      const ids = await invoke(client, "tracks_ids", { args: allTracks });
      const rows = await invoke(client, "tracks_by_ids", { ids });
      const other = rows.find((row) => row.title === "Quiet Orbit");
      await invoke(client, "play_queue", { trackIds: [other.id], startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
      await invoke(client, "toggle_play");
      const file = join(profile.home, "Quiet Orbit.lrc");
      writeFileSync(file, "[00:00.50]Orbit one\n[00:01.50]Orbit two\n");
      profile.answerDialogs([file]);
      await clickByText(client, `${lyricsPanel} button`, "Import .lrc…", "the no-lyrics state's import");
      const lines = await waitFor(
        async () => {
          const shown = await texts(client, `${lyricsPanel} [data-zuno="lyrics-line"]`);
          return shown.length === 2 ? shown : null;
        },
        15_000,
        "the imported lines",
        200,
      );
      expect(lines).toEqual(["Orbit one", "Orbit two"]);
      expect(await invoke(client, "lyrics_online_fetch", { trackId: other.id })).toBe("off");
      expect(await client.executeScript(`return document.querySelectorAll('[data-zuno="lyrics-online-button"]').length`, [])).toBe(0);
    }, 60_000);

    describe("the lyrics editor on the song just imported", () => {
      const editor = '[data-zuno="lyrics-editor"]';
      /** @type {{ id: number, title: string, durationMs: number }} */
      let orbit;
      const orbitLyrics = () => invoke(page(), "lyrics_get", { trackId: orbit.id, source: null });
      const openEditor = async (client) => {
        await clickUnobscured(client, await element(client, '[data-zuno="lyrics-edit-button"]'));
        await element(client, `${editor} textarea`);
      };
      const closed = (client, selector, what) =>
        waitFor(async () => ((await client.executeScript("return document.querySelector(arguments[0]) === null", [selector])) ? true : null), 10_000, what, 100);

      beforeAll(async () => {
        const rows = await invoke(page(), "tracks_by_ids", { ids: await invoke(page(), "tracks_ids", { args: allTracks }) });
        orbit = rows.find((row) => row.title === "Quiet Orbit");
      });

      it("three typed lines tapped about a second apart while the song plays save as synced lyrics within the song", async () => {
        const client = page();
        await openEditor(client);
        const field = `${editor} textarea`;
        await client.executeScript("const area = document.querySelector(arguments[0]); area.focus(); area.select(); return null", [field]);
        await client.elementSendKeys(await element(client, field), `${keys.delete}Orbit tap one${keys.enter}Orbit tap two${keys.enter}Orbit tap three`);
        const typed = "Orbit tap one\nOrbit tap two\nOrbit tap three";
        await waitFor(async () => ((await client.executeScript("return document.querySelector(arguments[0]).value", [field])) === typed ? true : null), 10_000, "the three typed lines", 50);
        await clickByText(client, `${editor} [role="tab"]`, "Sync", "the Sync tab");
        await invoke(client, "play_queue", { trackIds: [orbit.id], startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
        await waitFor(async () => ((await invoke(client, "get_audio_state")).status === "playing" ? true : null), 10_000, "the song to play", 50);
        const tap = `${editor} [data-zuno-part="tap"]`;
        await waitFor(async () => ((await client.executeScript("return document.querySelector(arguments[0])?.disabled === false", [tap])) ? true : null), 10_000, "Tap to be enabled", 50);
        let last = -1000;
        for (let line = 0; line < 3; line += 1) {
          await waitFor(async () => ((await invoke(client, "get_audio_state")).positionMs >= last + 1000 ? true : null), 10_000, "a second more of the song", 20);
          last = (await invoke(client, "get_audio_state")).positionMs;
          await client.executeScript("document.querySelector(arguments[0]).focus(); return null", [tap]);
          await press(client, keys.space);
        }
        await waitFor(async () => ((await client.executeScript("return document.querySelector(arguments[0]).textContent.trim()", [tap])) === "All lines tapped" ? true : null), 10_000, "every line tapped", 50);
        await clickByText(client, `${editor} button`, "Save", "Save");
        await closed(client, editor, "the editor to close");
        const saved = await orbitLyrics();
        expect(saved.source).toBe("user");
        expect(saved.lyrics.kind).toBe("synced");
        expect(saved.lyrics.lines.map((line) => line.text)).toEqual(["Orbit tap one", "Orbit tap two", "Orbit tap three"]);
        const starts = saved.lyrics.lines.map((line) => line.startMs);
        expect(starts[0]).toBeLessThan(starts[1]);
        expect(starts[1]).toBeLessThan(starts[2]);
        expect(starts[2]).toBeLessThan(orbit.durationMs);
        await invoke(client, "toggle_play");
      }, 60_000);

      it('"Export .lrc…" answered with a path in the profile writes the timed lines there', async () => {
        const client = page();
        const file = join(profile.home, "orbit-export.lrc");
        profile.answerDialogs([file]);
        await openEditor(client);
        await clickByText(client, `${editor} button`, "Export .lrc…", "Export .lrc…");
        await waitFor(async () => (await client.executeScript(`return [...document.querySelectorAll('[data-zuno="toast"]')].some((node) => node.textContent.includes("Lyrics exported."))`, [])) || null, 15_000, "Lyrics exported.", 100);
        const written = readFileSync(file, "utf8").split("\n").filter((line) => line !== "");
        expect(written).toHaveLength(3);
        for (const line of written) expect(line).toMatch(/^\[\d\d:\d\d\.\d\d\]Orbit tap /);
        await press(client, keys.escape);
        await closed(client, editor, "the editor to close");
      }, 30_000);

      it('"Delete my lyrics" then Undo brings the user\'s lyrics back', async () => {
        const client = page();
        await openEditor(client);
        await clickByText(client, `${editor} button`, "Delete my lyrics", "Delete my lyrics");
        await closed(client, editor, "the editor to close");
        await waitFor(async () => ((await orbitLyrics()).source !== "user" ? true : null), 10_000, "the user's lyrics to go", 100);
        await clickByText(client, '[data-zuno="toast"] button', "Undo", "Undo");
        const back = await waitFor(async () => {
          const lyrics = await orbitLyrics();
          return lyrics.source === "user" ? lyrics : null;
        }, 10_000, "the user's lyrics back", 100);
        expect(back.lyrics.lines.map((line) => line.text)).toEqual(["Orbit tap one", "Orbit tap two", "Orbit tap three"]);
      }, 30_000);

      it('"Import .lrc…" in the editor, answered with a file, replaces the lines', async () => {
        const client = page();
        const file = join(profile.home, "orbit-import.lrc");
        writeFileSync(file, "[00:00.40]Imported A\n[00:01.40]Imported B\n");
        profile.answerDialogs([file]);
        await openEditor(client);
        await clickByText(client, `${editor} button`, "Import .lrc…", "the editor's import");
        await closed(client, editor, "the editor to close after importing");
        const lines = await waitFor(async () => {
          const shown = await texts(client, `${lyricsPanel} [data-zuno="lyrics-line"]`);
          return shown.length === 2 ? shown : null;
        }, 15_000, "the imported lines", 200);
        expect(lines).toEqual(["Imported A", "Imported B"]);
      }, 30_000);

      it("lyrics_online_search answers ONLINE_DISABLED, and the toolbar has no online button", async () => {
        const client = page();
        const refusal = await client.executeAsyncScript(
          `const done = arguments[arguments.length - 1];
           window.__ZUNO_IPC__.invoke("lyrics_online_search", { trackId: arguments[0], title: null, artist: null }).then(
             () => done(null), (error) => done(error?.code ?? String(error)));`,
          [orbit.id],
        );
        expect(refusal).toBe("ONLINE_DISABLED");
        await element(client, '[data-zuno="lyrics-toolbar"]');
        expect(await client.executeScript(`return document.querySelectorAll('[data-zuno="lyrics-online-button"]').length`, [])).toBe(0);
      });
    });
  });
});
