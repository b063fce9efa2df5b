// The compact players in the real program over the fixture library, on the null sink. Ctrl+Shift+M
// through WebDriver turns the page into the bar player, the core reports `miniBar` and the X
// window takes the core's bar size; the bar's play button pauses the engine; "Next compact layout"
// walks the square and the strip to the visualizer player, each at its size, and the visualizer
// draws bars from the engine's own analysis frames while a tone plays on repeat; "Restore window"
// brings the shell back at the window's old size, its first frame already drawn at that size;
// after a restart on the same profile the page opens where the core left it (the full window, at
// that size), and Ctrl+Shift+M opens the compact layout used last. One library for the whole
// file, one program start until that restart; the log is checked after every test.
import { beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { element, elementKey, invoke, waitForPage, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";
import { windowSize } from "./support/window.js";

const miniPlayer = '[data-zuno="mini-player"]';
const shell = '[data-zuno="app-shell"]';
const windowButton = (label) => `[data-zuno="mini-window-buttons"] button[aria-label="${label}"]`;

// The core's sizes of the compact layouts at scale 1, width × height of the window's inside.
const compactSizes = {
  miniBar: { width: 380, height: 84 },
  miniSquare: { width: 300, height: 300 },
  miniStrip: { width: 520, height: 56 },
  miniVisualizer: { width: 420, height: 200 },
};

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

// The tallest bar of the visualizer in CSS pixels, read back from its canvas (-1 without one).
const tallestBar = `
  const canvas = document.querySelector('[data-zuno="mini-visualizer-canvas"] canvas');
  const context = canvas?.getContext("2d");
  if (!context || canvas.width === 0) return -1;
  const { width, height } = canvas;
  const data = context.getImageData(0, 0, width, height).data;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) if (data[(y * width + x) * 4 + 3] > 0) return ((height - y) * canvas.clientHeight) / height;
  }
  return 0;`;

async function ctrlShiftM(client) {
  const keys = ["\uE009", "\uE008", "m"];
  await client.performActions([
    { type: "key", id: "keyboard", actions: [...keys.map((value) => ({ type: "keyDown", value })), ...[...keys].reverse().map((value) => ({ type: "keyUp", value }))] },
  ]);
  await client.releaseActions();
}

/** A click on a control of a compact player: the pointer moves onto it first, which brings in the
 * buttons that show only while it is over the player. */
async function clickShown(client, selector) {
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

// The shell stays in the page, hidden, under a compact player: it counts only while drawn.
const shellShownScript = `const shell = document.querySelector('${shell}'); return shell !== null && shell.getClientRects().length > 0;`;
const layoutShown = (client) =>
  client.executeScript(`return document.querySelector('${miniPlayer}')?.dataset.layout ?? ((() => { ${shellShownScript} })() ? "full" : null)`, []);

describe("the compact players in the program", () => {
  const suite = programSuite("compact");
  const { profile } = suite;
  const page = () => suite.page();
  const engine = () => invoke(page(), "get_audio_state");
  const size = () => windowSize(profile.env, /** @type {NonNullable<typeof suite.run>} */ (suite.run).pid);
  const sizeBecomes = (wanted, what) =>
    waitFor(
      () => {
        const now = size();
        return now.width === wanted.width && now.height === wanted.height ? now : null;
      },
      10_000,
      what,
      50,
    );
  /** @type {{ width: number, height: number }} the full window's size before the first switch */
  let fullSize = { width: 0, height: 0 };

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    await waitForRender(page(), "the first page to render");
    // The visualizer player draws bars, whose height reads back plainly; kept by the reload that
    // follows the library's scan.
    await page().executeScript(
      "localStorage.setItem('zuno-visualizer-model', JSON.stringify({ state: { placementPresets: { full: 'spectrum-bars' } }, version: 0 })); return null",
      [],
    );
    await addFixtureLibrary(profile, page());
    const ids = await waitFor(async () => {
      const found = await invoke(page(), "tracks_ids", { args: allTracks });
      return found.length > 0 ? found : null;
    }, 60_000, "the scan to list the fixture files", 500);
    await invoke(page(), "play_queue", { trackIds: [ids[0]], startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
    const repeat = async () => (await invoke(page(), "get_queue_state")).repeatMode;
    for (let i = 0; i < 3 && (await repeat()) !== "one"; i++) await invoke(page(), "toggle_repeat");
    await waitFor(async () => (await engine()).status === "playing", 15_000, "the tone to play");
  }, 120_000);

  it("Ctrl+Shift+M turns the page into the bar player, at the core's bar size", async () => {
    const client = page();
    await waitFor(() => client.executeScript(`return document.querySelector('${shell}') !== null`, []), 10_000, "the shell", 100);
    fullSize = size();
    await ctrlShiftM(client);
    await waitFor(async () => (await layoutShown(client)) === "miniBar" || null, 10_000, "the bar player", 50);
    expect(await client.executeScript(shellShownScript, [])).toBe(false);
    expect(await invoke(client, "get_layout_state")).toEqual({ mode: "miniBar", lastMini: "miniBar" });
    expect(await sizeBecomes(compactSizes.miniBar, "the window at the bar's size")).toEqual(compactSizes.miniBar);
  });

  it("the bar's play button pauses the engine", async () => {
    const client = page();
    await clickShown(client, `${miniPlayer} [data-zuno="mini-controls"] button[aria-label="Pause"]`);
    await waitFor(async () => (await engine()).status === "paused", 10_000, "the engine to pause");
    await element(client, `${miniPlayer} [data-zuno="mini-controls"] button[aria-label="Play"]`);
    await invoke(client, "resume_track");
    await waitFor(async () => (await engine()).status === "playing", 10_000, "the tone to play again");
  });

  it("Next compact layout three times reaches the visualizer player, which draws the engine's frames", async () => {
    const client = page();
    for (const layout of ["miniSquare", "miniStrip", "miniVisualizer"]) {
      await clickShown(client, windowButton("Next compact layout"));
      await waitFor(async () => (await layoutShown(client)) === layout || null, 10_000, `the ${layout} player`, 50);
      await sizeBecomes(compactSizes[layout], `the window at the ${layout} size`);
    }
    expect(await invoke(client, "get_layout_state")).toEqual({ mode: "miniVisualizer", lastMini: "miniVisualizer" });
    const height = await waitFor(async () => {
      const tallest = await client.executeScript(tallestBar, []);
      return tallest > 4 ? tallest : null;
    }, 15_000, "bars above their rest in the visualizer player", 100);
    expect(height).toBeGreaterThan(4);
  });

  it("Restore window brings the shell back at its old size, drawn first at that size, and a restart opens where the core left it", async () => {
    let client = page();
    // The page's viewport in the first frame that draws the shell again.
    await client.executeScript(
      `window.__zunoShellFrame = null;
      const frame = () => {
        if (document.querySelector('${shell}')?.getClientRects().length > 0) window.__zunoShellFrame = { width: window.innerWidth, height: window.innerHeight };
        else requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      return null;`,
      [],
    );
    await clickShown(client, windowButton("Restore window"));
    await waitFor(async () => (await layoutShown(client)) === "full" || null, 10_000, "the shell", 50);
    expect(await sizeBecomes(fullSize, "the window at its old size")).toEqual(fullSize);
    expect(await client.executeScript("return window.__zunoShellFrame", [])).toEqual(fullSize);

    expect(await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run))).toBe(0);
    suite.run = await startProgram(profile, suite.started());
    client = page();
    await waitForPage(client, "the page after the restart");
    expect(await invoke(client, "get_layout_state")).toEqual({ mode: "full", lastMini: "miniVisualizer" });
    await waitFor(async () => (await layoutShown(client)) === "full" || null, 10_000, "the shell after the restart", 50);
    expect(await sizeBecomes(fullSize, "the window at its old size after the restart")).toEqual(fullSize);
    // The toggle opens the compact layout used last, at the size it had.
    await ctrlShiftM(client);
    await waitFor(async () => (await layoutShown(client)) === "miniVisualizer" || null, 10_000, "the visualizer player", 50);
    await sizeBecomes(compactSizes.miniVisualizer, "the window at the visualizer's size");
    await ctrlShiftM(client);
    await waitFor(async () => (await layoutShown(client)) === "full" || null, 10_000, "the shell again", 50);
  });

  it("ends cleanly", async () => {
    const status = await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run));
    suite.run = undefined;
    expect(status).toBe(0);
  });
});
