// The player's views in the real program over the fixture library, on the null sink. The player
// bar's spectrum, stored on in the page and at 60 frames a second through update_settings, draws
// bars from the engine's own analysis frames while a tone plays on repeat, and sinks back to its
// 2 px rest after a pause; in the waveform style the engine's samples draw a line off the
// middle, and the radial style stops drawing once paused. The queue screen: "Night Transit"
// played into the queue shows Now playing and its seven upcoming songs; removing two rows reaches
// the core and Undo brings its exact order back; a pointer drag in WebKitGTK reorders the core's
// queue; Enter on a row makes it the engine's track, heard on the sink; "Save as playlist" keeps
// the queue as a playlist in the core. The now-playing view: "First Light" with the core's format
// badges and its embedded cover through the `zuno` scheme, the cover blurred behind it, the
// window made fullscreen and back, the lyrics saved for "Glass Field" in the lyrics layout, and
// the vinyl layout kept in the web view's storage over a restart. One library for the whole
// file, one program start until that restart; the log is checked after every test.
import { execFileSync } from "node:child_process";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { startOwnDisplay } from "./support/own-display.js";
import { element, elementKey, invoke, waitForPage, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { sleep, waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";
import { windowStates } from "./support/window.js";

const spectrum = '[data-zuno="player-bar-spectrum"]';

const screen = '[data-zuno="queue"]';
const rowAt = (position) => `${screen} [data-zuno="queue-row"][aria-posinset="${position}"]`;
const keys = { control: "\uE009", shift: "\uE008", delete: "\uE017", enter: "\uE007" };
const nowPlaying = '[data-zuno="now-playing"]';

const texts = (client, selector) => client.executeScript("return [...document.querySelectorAll(arguments[0])].map((node) => node.textContent)", [selector]);

async function press(client, ...values) {
  await client.performActions([
    { type: "key", id: "keyboard", actions: [...values.map((value) => ({ type: "keyDown", value })), ...values.reverse().map((value) => ({ type: "keyUp", value }))] },
  ]);
  await client.releaseActions();
}

/** A real click on the element, with Control held when asked. */
async function clickRow(client, selector, withControl = false) {
  const id = await element(client, selector);
  if (!withControl) {
    await client.elementClick(id);
    return;
  }
  await client.performActions([
    { type: "key", id: "keyboard", actions: [{ type: "keyDown", value: keys.control }, { type: "pause" }, { type: "pause" }, { type: "pause" }, { type: "keyUp", value: keys.control }] },
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [{ type: "pause" }, { type: "pointerMove", origin: { [elementKey]: id }, x: 0, y: 0 }, { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }, { type: "pause" }],
    },
  ]);
  await client.releaseActions();
}

/** A click on a control of the now-playing view: the pointer moves onto it first, which brings its
 * bars back should they have faded while the view sat idle. */
async function clickAwake(client, selector) {
  const id = await element(client, selector);
  await client.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", origin: { [elementKey]: id }, x: 0, y: 0 },
        { type: "pause", duration: 150 },
        { type: "pointerMove", origin: { [elementKey]: id }, x: 1, y: 0 },
        { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
  await client.releaseActions();
}

/** A pointer drag from one element onto another: lifted past the kit's 6 px, then moved over. */
async function dragOnto(client, fromSelector, toSelector) {
  const from = await element(client, fromSelector);
  const to = await element(client, toSelector);
  const lift = Array.from({ length: 4 }, () => ({ type: "pointerMove", origin: "pointer", x: 0, y: -3, duration: 30 }));
  await client.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", origin: { [elementKey]: from }, x: 0, y: 0 },
        { type: "pointerDown", button: 0 },
        ...lift,
        { type: "pointerMove", origin: { [elementKey]: to }, x: 0, y: 0, duration: 200 },
        { type: "pointerMove", origin: { [elementKey]: to }, x: 2, y: 0, duration: 50 },
        { type: "pause", duration: 100 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
  await client.releaseActions();
}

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

// The tallest bar of the spectrum in CSS pixels, read back from its canvas (-1 without one).
const tallestBar = `
  const canvas = document.querySelector(arguments[0] + " canvas");
  const context = canvas?.getContext("2d");
  if (!context || canvas.width === 0) return -1;
  const { width, height } = canvas;
  const data = context.getImageData(0, 0, width, height).data;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) if (data[(y * width + x) * 4 + 3] > 0) return ((height - y) * canvas.clientHeight) / height;
  }
  return 0;`;

// How far from the middle line, in CSS pixels, the canvas has drawn anything (-1 without one).
const farthestFromMiddle = `
  const canvas = document.querySelector(arguments[0] + " canvas");
  const context = canvas?.getContext("2d");
  if (!context || canvas.width === 0) return -1;
  const { width, height } = canvas;
  const data = context.getImageData(0, 0, width, height).data;
  let farthest = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) if (data[(y * width + x) * 4 + 3] > 0) farthest = Math.max(farthest, Math.abs(y + 0.5 - height / 2));
  }
  return (farthest * canvas.clientHeight) / height;`;

// The canvas's pixels as one text, to compare two reads.
const canvasPixels = `
  const canvas = document.querySelector(arguments[0] + " canvas");
  const context = canvas?.getContext("2d");
  if (!context || canvas.width === 0) return "";
  return Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data).join(",");`;

// Watches the spectrum from the page's own frames, so the time it takes to reach rest is not
// stretched by the driver's round trips: how long after arming the bars first stand at rest.
const restWatch = `
  const selector = arguments[0];
  const tallest = () => {${tallestBar.replaceAll("arguments[0]", "selector")}};
  const start = performance.now();
  window.__zunoRestAfter = null;
  const frame = () => {
    if (tallest() === 2) {
      window.__zunoRestAfter = performance.now() - start;
      return;
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  return null;`;

/** @type {ReturnType<typeof programSuite> | undefined} */
let shared;
/** @type {Awaited<ReturnType<typeof startOwnDisplay>> | undefined} */
let display;

// The file runs on a display of its own with a window manager, which alone makes a window
// fullscreen; set before the suite starts its driver, and so its program, on it.
beforeAll(async () => {
  display = await startOwnDisplay();
  if (shared) shared.profile.env.DISPLAY = display.name;
});
afterAll(async () => {
  await display?.close();
});

describe("the player's views in the program", () => {
  const suite = programSuite("player-views");
  shared = suite;
  const { profile } = suite;
  const page = () => suite.page();
  const engine = () => invoke(page(), "get_audio_state");
  const barHeight = () => page().executeScript(tallestBar, [spectrum]);
  const queueTracks = async () => (await invoke(page(), "get_queue_state")).entries.map((entry) => entry.trackId);
  /** @type {number[]} the queue screen's album, its track ids in play order */
  let album = [];

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    // Kept by the reload that follows the library's scan.
    await page().executeScript(
      "localStorage.setItem('zuno-visualizer-model', JSON.stringify({ state: { playerBarSpectrum: true }, version: 0 })); return null",
      [],
    );
    const { library } = await addFixtureLibrary(profile, page());
    const wanted = library.files.filter((file) => file.album === "Night Transit").length;
    album = await waitFor(
      async () => {
        const ids = await invoke(page(), "tracks_ids", { args: allTracks });
        const rows = await invoke(page(), "tracks_by_ids", { ids });
        const found = rows.filter((row) => row.album === "Night Transit");
        return found.length === wanted ? found.sort((a, b) => a.trackNum - b.trackNum || a.id - b.id).map((row) => row.id) : null;
      },
      60_000,
      "the scan to list the album",
      500,
    );
  }, 120_000);

  it("draws the engine's frames as bars above rest while a tone plays at sixty", async () => {
    const client = page();
    const settings = await invoke(client, "get_settings");
    const reply = await invoke(client, "update_settings", { update: { group: "appearance", value: { ...settings.appearance, visualizerFps: "sixty" } } });
    expect(reply.appearance.visualizerFps).toBe("sixty");

    const ids = await waitFor(async () => {
      const found = await invoke(client, "tracks_ids", { args: allTracks });
      return found.length > 0 ? found : null;
    }, 60_000, "the scan to list the fixture files", 500);
    await invoke(client, "play_queue", { trackIds: [ids[0]], startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
    const repeat = async () => (await invoke(client, "get_queue_state")).repeatMode;
    for (let i = 0; i < 3 && (await repeat()) !== "one"; i++) await invoke(client, "toggle_repeat");
    expect(await repeat()).toBe("one");
    await waitFor(async () => (await engine()).status === "playing", 15_000, "the tone to play");

    await waitFor(() => client.executeScript("return document.querySelector(arguments[0] + ' canvas') !== null", [spectrum]), 15_000, "the spectrum in the player bar", 100);
    const height = await waitFor(async () => {
      const tallest = await barHeight();
      return tallest > 4 ? tallest : null;
    }, 15_000, "bars above their 2 px rest", 100);
    expect(height).toBeGreaterThan(4);
  });

  it("sinks back to rest after a pause, and stays there", async () => {
    const client = page();
    await invoke(client, "pause_track");
    await waitFor(async () => (await engine()).status === "paused", 10_000, "the core to report paused");
    await client.executeScript(restWatch, [spectrum]);
    // How soon is a speed figure, not checked here: the settling steps at most 0.1 s a frame, so
    // a loaded machine's late frames stretch it past the second it takes on an idle one.
    await waitFor(() => client.executeScript("return window.__zunoRestAfter", []), 3_000, "the bars at rest", 50);
    await sleep(500);
    expect(await barHeight()).toBe(2);
  });

  /** Reloads the page with the player bar drawing `style`, and plays the tone again. */
  async function playInStyle(client, style) {
    await client.executeScript(
      "localStorage.setItem('zuno-visualizer-model', JSON.stringify({ state: { playerBarSpectrum: true, placementPresets: { 'player-bar': arguments[0] } }, version: 0 })); return null",
      [style],
    );
    await client.refresh();
    await waitForPage(client, `the page in the ${style} style`);
    await waitFor(
      () => client.executeScript("return document.querySelector(arguments[0] + ' [data-zuno=visualizer]')?.dataset.zunoPreset ?? null", [spectrum]),
      15_000,
      "the player bar's visualizer",
      100,
    ).then((shown) => expect(shown).toBe(style));
    await invoke(client, "resume_track");
    await waitFor(async () => (await engine()).status === "playing", 10_000, "the tone to play again");
  }

  it("in the waveform style draws the engine's waveform samples as a line that leaves the middle", async () => {
    const client = page();
    await playInStyle(client, "waveform");
    const offset = await waitFor(async () => {
      const farthest = await client.executeScript(farthestFromMiddle, [spectrum]);
      return farthest > 9 ? farthest : null;
    }, 15_000, "the line to leave the middle", 100);
    expect(offset).toBeGreaterThan(9);
  });

  it("in the radial style stops drawing once paused", async () => {
    const client = page();
    await playInStyle(client, "radial");
    await invoke(client, "pause_track");
    await waitFor(async () => (await engine()).status === "paused", 10_000, "the core to report paused");
    // Settled: two reads 500 ms apart show the same picture.
    const still = await waitFor(async () => {
      const before = await client.executeScript(canvasPixels, [spectrum]);
      await sleep(500);
      const after = await client.executeScript(canvasPixels, [spectrum]);
      return before.length > 0 && before === after ? after : null;
    }, 10_000, "the radial style to come to rest", 100);
    expect(still.length).toBeGreaterThan(0);
  });

  it('plays "Night Transit": /queue shows Now playing and "Up next · 7"', async () => {
    const client = page();
    expect(album).toHaveLength(8);
    await invoke(client, "play_queue", { trackIds: album, startIndex: 0, source: { kind: "album", id: null, label: "Night Transit" } });
    // Paused, so that the short tones do not move the current entry while the rows are used.
    await waitFor(async () => (await invoke(client, "get_audio_state")).status === "playing", 15_000, "the album to play");
    await invoke(client, "pause_track");
    await client.elementClick(await element(client, '[data-zuno="queue-panel"] button[aria-label="Open the queue view"]'));
    await waitFor(
      async () => (await texts(client, `${screen} [data-zuno-part="section-header"]`)).join("|") === "Now playing|Up next · 7",
      15_000,
      "the screen's sections",
      100,
    );
    expect(await texts(client, `${screen} [data-zuno-part="source"]`)).toEqual(["Playing from Night Transit"]);
  });

  it("removes rows 3 and 5 in the core, and Undo restores its exact order", async () => {
    const client = page();
    await clickRow(client, rowAt(3));
    await clickRow(client, rowAt(5), true);
    await waitFor(async () => (await texts(client, `${screen} [data-zuno="queue-selection"] span`))[0] === "2 selected", 10_000, "two rows selected", 100);
    await press(client, keys.delete);
    const left = [album[0], album[1], album[3], album[5], album[6], album[7]];
    await waitFor(async () => (await queueTracks()).join() === left.join(), 10_000, "the core to drop rows 3 and 5", 100);
    await waitFor(
      () =>
        client.executeScript(
          `const undo = [...document.querySelectorAll('[data-zuno="toast"] button')].find((b) => b.textContent.trim() === "Undo");
           if (!undo) return null;
           undo.click();
           return true;`,
          [],
        ),
      10_000,
      "the Undo button",
      100,
    );
    await waitFor(async () => (await queueTracks()).join() === album.join(), 10_000, "the core's order to come back", 100);
  });

  it("a pointer drag of row 6 onto row 3 changes the core's order", async () => {
    const client = page();
    await dragOnto(client, `${rowAt(6)} [data-zuno-part="title"]`, `${rowAt(3)} [data-zuno-part="title"]`);
    const moved = [album[0], album[1], album[5], album[2], album[3], album[4], album[6], album[7]];
    await waitFor(async () => (await queueTracks()).join() === moved.join(), 10_000, "the core to move row 6 to row 3", 100);
  });

  it("Enter on a row makes it the engine's track, heard on the null sink", async () => {
    const client = page();
    const [, , , , picked] = await queueTracks();
    await client.executeScript("document.querySelector(arguments[0]).focus(); return null", [rowAt(5)]);
    await press(client, keys.enter);
    await waitFor(
      async () => {
        const state = await invoke(client, "get_audio_state");
        return state.currentTrackId === picked && state.status === "playing";
      },
      15_000,
      "the engine to play the row's track",
      100,
    );
    const stream = () => execFileSync("pactl", ["list", "sink-inputs"], { env: profile.env, encoding: "utf8" }).includes(`application.process.id = "${suite.run?.pid}"`);
    await waitFor(async () => stream() || null, 10_000, "the program's stream on the sink", 200);
    await waitFor(async () => (await invoke(client, "get_audio_state")).positionMs > 0 || null, 10_000, "the position to move", 100);
  });

  it('"Save as playlist" keeps the queue as "Evening": the core lists it with the eight songs in queue order', async () => {
    const client = page();
    const order = await queueTracks();
    expect(order).toHaveLength(8);
    const save = await client.executeScript(
      `return [...document.querySelectorAll(arguments[0])].find((button) => button.textContent.trim() === "Save as playlist") ?? null`,
      [`${screen} [data-zuno="queue-toolbar"] button`],
    );
    await client.elementClick(save[elementKey]);
    const field = await element(client, '[data-zuno="playlist-name-dialog"] [data-zuno-part="field"]');
    expect(await client.executeScript("return document.querySelector(arguments[0]).value", ['[data-zuno="playlist-name-dialog"] [data-zuno-part="field"]'])).toBe("Night Transit");
    await client.elementClear(field);
    await client.elementSendKeys(field, `Evening${keys.enter}`);
    const saved = await waitFor(
      async () => (await invoke(client, "playlist_list")).find((playlist) => playlist.name === "Evening") ?? null,
      10_000,
      "the core to list Evening",
      100,
    );
    expect(saved.trackCount).toBe(8);
    expect(await invoke(client, "playlist_track_ids", { id: saved.id, offset: 0, limit: 100 })).toEqual(order);
    await waitFor(() => client.executeScript('return document.querySelector(\'[data-zuno="playlist-name-dialog"]\') === null || null', []), 10_000, "the dialog to close", 100);
  });

  it('Ctrl+Shift+N shows "First Light" large: its title, the core\'s format badges and its embedded cover', async () => {
    const client = page();
    const ids = await invoke(client, "tracks_ids", { args: allTracks });
    const rows = await invoke(client, "tracks_by_ids", { ids });
    const firstLight = rows.find((row) => row.title === "First Light" && row.lossless);
    expect(firstLight?.coverHash).toBeTruthy();
    await invoke(client, "play_queue", { trackIds: [firstLight.id], startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
    await waitFor(async () => {
      const state = await engine();
      return state.currentTrackId === firstLight.id && state.status === "playing";
    }, 15_000, '"First Light" to play');
    // Paused, so that the tone's end does not change the track while the view is read.
    await invoke(client, "pause_track");
    await client.executeScript("document.activeElement?.blur(); return null", []);
    await press(client, keys.control, keys.shift, "n");
    await waitFor(() => client.executeScript(`return document.querySelector('${nowPlaying}') !== null`, []), 10_000, "the now-playing view", 100);
    await waitFor(async () => (await texts(client, `${nowPlaying} [data-zuno-part="title"]`)).join() === "First Light" || null, 10_000, "the title", 100);
    const badges = await waitFor(async () => {
      const found = await texts(client, `${nowPlaying} [data-zuno-part="format"], ${nowPlaying} [data-zuno-part="lossless"]`);
      return found.includes("44.1 kHz") ? found : null;
    }, 10_000, "the format badges from track_details", 100);
    expect(badges).toEqual(expect.arrayContaining(["FLAC", "44.1 kHz", "Lossless"]));
    const loaded = `const img = document.querySelector('${nowPlaying} [data-zuno-part="layout"] [data-zuno="cover"] img');
      return img && img.complete ? { width: img.naturalWidth, src: img.currentSrc } : null;`;
    const cover = await waitFor(() => client.executeScript(loaded, []), 10_000, "the cover picture", 100);
    expect(cover.src.startsWith("zuno://")).toBe(true);
    expect(cover.width).toBeGreaterThan(0);
    // Behind it the cover, read through the zuno scheme and blurred once into a canvas of the
    // view's size: drawn, and not empty (its middle pixel holds some of the cover's colour).
    const drawn = `const canvas = document.querySelector('${nowPlaying} [data-zuno-part="background-picture"][data-state="drawn"]');
      if (!canvas) return null;
      const view = document.querySelector('${nowPlaying} [data-zuno-part="background"]');
      const ratio = window.devicePixelRatio || 1;
      const middle = Array.from(canvas.getContext("2d").getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data);
      return { size: [canvas.width, canvas.height], expected: [Math.round(view.clientWidth * ratio), Math.round(view.clientHeight * ratio)], middle };`;
    const background = await waitFor(() => client.executeScript(drawn, []), 10_000, "the blurred background drawn", 100);
    expect(background.size).toEqual(background.expected);
    expect(background.middle[3]).toBeGreaterThan(0);
  });

  it("the fullscreen button makes the window fullscreen, and closing the view leaves it", async () => {
    const client = page();
    const pid = /** @type {NonNullable<typeof suite.run>} */ (suite.run).pid;
    const fullscreen = () => windowStates(profile.env, pid).includes("_NET_WM_STATE_FULLSCREEN");
    expect(fullscreen()).toBe(false);
    await clickAwake(client, `${nowPlaying} [data-zuno-part="fullscreen"]`);
    await waitFor(() => fullscreen() || null, 10_000, "_NET_WM_STATE to name fullscreen", 100);
    await clickAwake(client, `${nowPlaying} [data-zuno-part="close"]`);
    await waitFor(() => client.executeScript(`return document.querySelector('${nowPlaying}') === null`, []), 10_000, "the view to close", 100);
    await waitFor(() => !fullscreen() || null, 10_000, "the window to leave fullscreen", 100);
  });

  it('the lyrics layout shows the first line of the lyrics saved for "Glass Field"', async () => {
    const client = page();
    const ids = await invoke(client, "tracks_ids", { args: allTracks });
    const rows = await invoke(client, "tracks_by_ids", { ids });
    const song = rows.find((row) => row.title === "Glass Field");
    expect(song).toBeDefined();
    await invoke(client, "lyrics_save_user", {
      trackId: song.id,
      lines: [
        { startMs: 400, text: "A glass field at dawn" },
        { startMs: 60_000, text: "and nobody walking" },
      ],
    });
    await invoke(client, "play_queue", { trackIds: [song.id], startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
    await waitFor(async () => ((await engine()).currentTrackId === song.id ? true : null), 15_000, '"Glass Field" to be the current track');
    await invoke(client, "pause_track");
    await client.executeScript("document.activeElement?.blur(); return null", []);
    await press(client, keys.control, keys.shift, "n");
    await clickAwake(client, `${nowPlaying} [data-layout-id="lyrics"]`);
    const lines = `${nowPlaying} [data-zuno-part="layout"][data-layout="lyrics"] [data-zuno-part="lyrics"] [data-zuno="lyrics-line"]`;
    const first = await waitFor(async () => (await texts(client, lines))[0] ?? null, 15_000, "the lyrics panel's lines in the view", 100);
    expect(first).toBe("A glass field at dawn");
    await clickAwake(client, `${nowPlaying} [data-zuno-part="close"]`);
    await waitFor(() => client.executeScript(`return document.querySelector('${nowPlaying}') === null`, []), 10_000, "the view to close", 100);
  });

  it("the vinyl layout chosen before a restart is the layout after it", async () => {
    let client = page();
    await press(client, keys.control, keys.shift, "n");
    await clickAwake(client, `${nowPlaying} [data-layout-id="vinyl"]`);
    await waitFor(() => client.executeScript(`return document.querySelector('${nowPlaying}')?.dataset.layout === "vinyl" || null`, []), 10_000, "the vinyl layout", 100);
    expect(await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run))).toBe(0);
    suite.run = await startProgram(profile, suite.started());
    client = page();
    await waitForPage(client, "the page after the restart");
    await press(client, keys.control, keys.shift, "n");
    const layout = await waitFor(() => client.executeScript(`return document.querySelector('${nowPlaying}')?.dataset.layout ?? null`, []), 10_000, "the view after the restart", 100);
    expect(layout).toBe("vinyl");
  });

  it("ends cleanly", async () => {
    const status = await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run));
    suite.run = undefined;
    expect(status).toBe(0);
  });
});
