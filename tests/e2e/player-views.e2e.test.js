// The player's views in the real program over the fixture library, on the null sink: the player
// bar's spectrum, stored on in the page and at 60 frames a second through update_settings, draws
// bars from the engine's own analysis frames while a tone plays on repeat, and sinks back to its
// 2 px rest after a pause. The log is checked after every test.
import { beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { invoke, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { sleep, waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";

const spectrum = '[data-zuno="player-bar-spectrum"]';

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

describe("the player's views in the program", () => {
  const suite = programSuite("player-views");
  const { profile } = suite;
  const page = () => suite.page();
  const engine = () => invoke(page(), "get_audio_state");
  const barHeight = () => page().executeScript(tallestBar, [spectrum]);

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    // Kept by the reload that follows the library's scan.
    await page().executeScript(
      "localStorage.setItem('zuno-visualizer-model', JSON.stringify({ state: { playerBarSpectrum: true }, version: 0 })); return null",
      [],
    );
    await addFixtureLibrary(profile, page());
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

  it("sinks back to rest within a second of a pause, and stays there", async () => {
    const client = page();
    await invoke(client, "pause_track");
    await waitFor(async () => (await engine()).status === "paused", 10_000, "the core to report paused");
    const pausedAt = Date.now();
    await waitFor(async () => (await barHeight()) === 2, 3_000, "the bars at rest", 50);
    expect(Date.now() - pausedAt).toBeLessThan(1_000);
    await sleep(500);
    expect(await barHeight()).toBe(2);
  });

  it("ends cleanly", async () => {
    const status = await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run));
    suite.run = undefined;
    expect(status).toBe(0);
  });
});
