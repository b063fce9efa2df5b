// The player bar in the real program over the fixture library, on the null sink: a queue
// started through the page's bridge shows its first title and cover, the seek bar runs, the
// bar's button and Space pause and resume, keys seek and set the volume in the engine, "Next
// track" moves on, and a sleep timer counts down and turns off. The log is checked after every
// test.
import { beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { invoke, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { waitFor } from "./support/processes.js";
import { programSuite } from "./support/suite.js";

const webElement = "element-6066-11e4-a52e-4f735466cecf";
const bar = '[data-zuno="player-bar"]';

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

/** A real click on the element the selector finds. */
async function click(client, selector) {
  const element = await client.findElement("css selector", selector);
  const id = element?.[webElement];
  if (typeof id !== "string") throw new Error(`no element for ${selector}`);
  await client.elementClick(id);
}

/** Presses one key (a WebDriver key value) on whatever has focus. */
async function press(client, key) {
  await client.performActions([{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: key }, { type: "keyUp", value: key }] }]);
  await client.releaseActions();
}

const keys = { space: " ", home: "\uE011", right: "\uE014", left: "\uE012" };

const text = (client, selector) => client.executeScript("return document.querySelector(arguments[0])?.textContent ?? null", [selector]);
const focus = (client, selector) => client.executeScript("document.querySelector(arguments[0]).focus(); return null", [selector]);

describe("the player bar in the program", () => {
  const suite = programSuite("player-bar");
  const { profile } = suite;
  /** @type {Awaited<ReturnType<typeof addFixtureLibrary>>["library"]} */
  let library;
  /** @type {Array<{ id: number, title: string, coverHash: string | null, durationMs: number }>} the queue, in play order */
  let queue = [];
  const page = () => suite.page();
  const engine = () => invoke(page(), "get_audio_state");

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    // The library is given while the first page's splash may still show: the reload after it
    // waits until the page settles.
    await waitForRender(page(), "the first page to render");
    ({ library } = await addFixtureLibrary(profile, page()));
  }, 120_000);

  it("starts a queue of the fixture's ids: the bar shows the first title and its cover, and the seek bar runs", async () => {
    const client = page();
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
    // The track with the cover plays first.
    queue = [...rows.filter((row) => row.coverHash), ...rows.filter((row) => !row.coverHash)];
    expect(queue[0]?.coverHash).toMatch(/^[0-9a-f]{32}\.jpg$/);
    await invoke(client, "play_queue", { trackIds: queue.map((row) => row.id), startIndex: 0, source: { kind: "tracks", id: null, label: "" } });

    await waitFor(async () => (await text(client, `${bar} [data-zuno-part="title"]`)) === queue[0].title, 15_000, "the first title in the bar", 100);
    const cover = await waitFor(
      () =>
        client.executeScript(
          `const cover = document.querySelector(arguments[0]);
           const img = cover?.querySelector("img");
           return img && img.complete && img.naturalWidth > 0 ? { state: cover.getAttribute("data-state"), src: img.getAttribute("src") } : null;`,
          [`${bar} [data-zuno="cover"]`],
        ),
      15_000,
      "the cover picture to load",
      100,
    );
    expect(cover.state).toBe("image");
    expect(cover.src).toMatch(new RegExp(`^zuno://localhost/cover/${queue[0].coverHash.replace(".", "\\.")}\\?s=(64|128|256|512)$`));
    await waitFor(async () => (await text(client, `${bar} [data-zuno-part="time"]`)) !== "0:00", 10_000, "the seek bar's time to move", 100);
  });

  it("pauses and resumes with the bar's button and with Space", async () => {
    const client = page();
    await click(client, `${bar} button[aria-label="Pause"]`);
    await waitFor(async () => (await engine()).status === "paused", 10_000, "the core to report paused");
    await waitFor(() => client.executeScript("return document.querySelector(arguments[0]) !== null", [`${bar} button[aria-label="Play"]`]), 5_000, "the Play button");
    await client.executeScript("document.activeElement?.blur(); return null", []);
    await press(client, keys.space);
    await waitFor(async () => (await engine()).status === "playing", 10_000, "the core to report playing");
    await press(client, keys.space);
    await waitFor(async () => (await engine()).status === "paused", 10_000, "the core to report paused again");
  });

  it("moves the core's position with keys on the seek bar", async () => {
    const client = page();
    // A key seeks 5 s: on a track longer than that, paused, so the seek stays inside it. One
    // file of each title (each tone is there as FLAC and as MP3), so "Next track" shows another
    // title at once rather than when the twin has played out.
    const long = queue
      .filter((row) => row.durationMs >= 7000)
      .filter((row, i, longer) => longer.findIndex((other) => other.title === row.title) === i);
    expect(long.length).toBeGreaterThan(1);
    await invoke(client, "play_queue", { trackIds: long.map((row) => row.id), startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
    await waitFor(async () => (await text(client, `${bar} [data-zuno-part="title"]`)) === long[0].title, 15_000, "the long track in the bar", 100);
    await click(client, `${bar} button[aria-label="Pause"]`);
    await waitFor(async () => (await engine()).status === "paused", 10_000, "the core to report paused");
    await focus(client, `${bar} [data-zuno="progress-bar"]`);
    await press(client, keys.home);
    await waitFor(async () => (await engine()).positionMs < 1000, 10_000, "the position to go back to the start");
    await press(client, keys.right);
    await waitFor(async () => (await engine()).positionMs >= 1000, 10_000, "the position to move on");
    expect((await engine()).positionMs).toBeLessThan(long[0].durationMs);
  });

  it("changes the engine's volume with a key on the volume slider", async () => {
    const client = page();
    const before = (await engine()).volume;
    await focus(client, `${bar} [data-zuno="volume-control"] [data-zuno-part="slider"]`);
    await press(client, keys.left);
    await waitFor(async () => Math.abs((await engine()).volume - (before - 0.01)) < 0.001, 10_000, "the engine's volume to drop by a step");
  });

  it('moves on with "Next track"', async () => {
    const client = page();
    const shown = await text(client, `${bar} [data-zuno-part="title"]`);
    await click(client, `${bar} button[aria-label="Next track"]`);
    await waitFor(async () => {
      const now = await text(client, `${bar} [data-zuno-part="title"]`);
      return now !== null && now !== shown;
    }, 15_000, "another title in the bar", 100);
  });

  it("counts a 15-minute sleep timer down from timers:changed, and turns it off", async () => {
    const client = page();
    await click(client, '[data-zuno="sleep-timer-button"]');
    await waitFor(() => client.executeScript("return [...document.querySelectorAll('[data-zuno=popover] button')].some((b) => b.textContent === '15 min')", []), 5_000, "the timer panel");
    await client.executeScript("[...document.querySelectorAll('[data-zuno=popover] button')].find((b) => b.textContent === '15 min').click(); return null", []);
    const label = () => client.executeScript("return document.querySelector('[data-zuno=sleep-timer-button]').getAttribute('aria-label')", []);
    await waitFor(async () => /^Sleep timer: (15:00|14:[0-5]\d)$/.test(await label()), 10_000, "the countdown on the button");
    expect((await invoke(client, "get_timers_state")).sleep?.spec).toEqual({ kind: "duration", durationMs: 900_000 });
    await client.executeScript("[...document.querySelectorAll('[data-zuno=popover] button')].find((b) => b.textContent === 'Turn off timer').click(); return null", []);
    await waitFor(async () => (await label()) === "Sleep timer and stop", 10_000, "the timer to be off on the button");
    expect((await invoke(client, "get_timers_state")).sleep).toBeNull();
  });

  it("ends cleanly", async () => {
    const status = await endProgram(profile, /** @type {NonNullable<typeof suite.run>} */ (suite.run));
    suite.run = undefined;
    expect(status).toBe(0);
  });
});
