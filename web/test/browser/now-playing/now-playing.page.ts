// The now-playing view on the product page against the fake core: opening and closing it (the
// shortcut, Escape, a press on its background), the playback keys inside it, fullscreen and its
// refusal, the idle fade under the page's clock, the page under the view given back as it was
// left after a rest (scroll position, top row, focus), the layouts kept over a reload, the turning
// record, the next-up badge, the empty state, the focus trap, the lyrics layout's panel and the
// cover's accent colours on the root, and the side panel left out under the view.
import type { Page } from "@playwright/test";

import type { FakeCore } from "../../fake-core/fake-core";
import { expect, test, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith } from "../seeded-settings";

const view = (page: Page) => page.locator("[data-zuno=now-playing]");
const part = (page: Page, name: string) => view(page).locator(`[data-zuno-part="${name}"]`);
const fullscreenButton = (page: Page) => part(page, "fullscreen");
const settingsKey = "zuno-now-playing-settings";

interface Scene {
  /** Queue of tracks 1 … `length`, the one at `current` playing (or paused). */
  length: number;
  current: number;
  status?: "playing" | "paused";
  /** Tracks in the library (at least the queue's). */
  library?: number;
  /** The page the app starts on. */
  path?: string;
}

/** The product page over a generated library with a queue; the view still closed. */
async function openPage(page: Page, fake: FakeCoreControl, product: string, scene: Scene = { length: 3, current: 0 }) {
  await page.addInitScript(
    ([n, c, status, library]) => {
      const core = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core;
      core.state.trackLibrary.count = Math.max(n, library, 1);
      if (n > 0) {
        core.seedQueue(
          Array.from({ length: n }, (_, i) => i + 1),
          c,
        );
        core.state.engineState = { ...core.state.engineState, status, positionMs: 5_000, durationMs: 200_000 };
      }
    },
    [scene.length, scene.current, scene.status ?? "paused", scene.library ?? 0] as const,
  );
  await fake.beforeLoad("reply", "set_fullscreen", null);
  await fake.beforeLoad("reply", "toggle_play", null);
  await page.goto(`${product}${scene.path ?? "/home"}`);
  await expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 15_000 });
  if (scene.length > 0) await expect(page.locator("[data-zuno=player-bar]")).toBeVisible();
}

async function openView(page: Page) {
  await page.locator("body").press("Control+Shift+N");
  await expect(view(page)).toBeVisible();
}

test.describe("opening and closing", () => {
  test("Ctrl+Shift+N opens the view on its root and closes it from inside; the bar's button opens it too", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    await openView(page);
    await expect(view(page)).toHaveAttribute("role", "dialog");
    await expect(view(page)).toHaveAttribute("aria-label", "Now playing");
    await expect(view(page)).toBeFocused();
    await expect(part(page, "title")).toHaveText("Track 1");
    await expect(view(page).getByRole("status")).toHaveText("Now playing: Track 1 by Artist 01");
    await page.keyboard.press("Control+Shift+N");
    await expect(view(page)).toHaveCount(0);

    const open = page.locator("[data-zuno=player-bar] [data-zuno-part=open-now-playing]");
    await expect(open).toHaveAccessibleName("Open Now playing: Track 1");
    await expect(open).toHaveAttribute("aria-keyshortcuts", "Control+Shift+N");
    await open.click();
    await expect(view(page)).toBeVisible();
  });

  test("the page under the view is not drawn while it is open, and shows again with the focus back on the button that opened it", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    const bar = page.locator("[data-zuno=player-bar]");
    const open = bar.locator("[data-zuno-part=open-now-playing]");
    await open.click();
    await expect(view(page)).toBeVisible();
    await expect(bar).toBeHidden();
    await page.keyboard.press("Escape");
    await expect(view(page)).toHaveCount(0);
    await expect(bar).toBeVisible();
    await expect(open).toBeFocused();
  });

  test("Escape closes it; a press on its background does not", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    await openView(page);
    await part(page, "body").click({ position: { x: 5, y: 5 } });
    await page.mouse.click(3, 300);
    await expect(view(page)).toBeVisible();
    await page.keyboard.press("Escape");
    await expect(view(page)).toHaveCount(0);
  });

  test("Space still plays and pauses inside it, and Ctrl+B does not reach the sidebar", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    const sidebar = await page.locator("[data-zuno=sidebar]").getAttribute("data-collapsed");
    await openView(page);
    await page.keyboard.press("Space");
    await expect.poll(async () => (await fake.argsOf("toggle_play")).length).toBe(1);
    await page.keyboard.press("Control+b");
    await page.keyboard.press("Escape");
    await expect(page.locator("[data-zuno=sidebar]")).toHaveAttribute("data-collapsed", sidebar ?? "");
    expect((await fake.argsOf("update_settings")).filter((args) => (args.update as { group: string }).group === "layout")).toEqual([]);
  });
});

test.describe("fullscreen", () => {
  test("F sends set_fullscreen true and closing sends false", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    await openView(page);
    await page.keyboard.press("f");
    await expect(fullscreenButton(page)).toHaveAttribute("aria-pressed", "true");
    await expect(fullscreenButton(page)).toHaveAccessibleName("Leave fullscreen");
    await expect(view(page)).toHaveAttribute("data-fullscreen", "");
    await expect.poll(() => fake.argsOf("set_fullscreen")).toEqual([{ enabled: true }]);
    await part(page, "close").click();
    await expect(view(page)).toHaveCount(0);
    await expect.poll(() => fake.argsOf("set_fullscreen")).toEqual([{ enabled: true }, { enabled: false }]);
  });

  test("a refused set_fullscreen puts the button back and shows why", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    await openView(page);
    await fake.reject("set_fullscreen", { code: "WINDOW_FULLSCREEN_FAILED", message: "no", severity: "high" });
    await fullscreenButton(page).click();
    const toast = page.locator("[data-zuno=toast]").filter({ hasText: "Couldn't change the fullscreen mode." });
    await expect(toast).toBeVisible();
    // Drawn above the view, not under it.
    const onTop = await toast.evaluate((element) => {
      const box = element.getBoundingClientRect();
      return element.contains(document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2));
    });
    expect(onTop).toBe(true);
    await expect(fullscreenButton(page)).toHaveAttribute("aria-pressed", "false");
    await expect(fullscreenButton(page)).toHaveAccessibleName("Enter fullscreen");
    // Nothing was applied, so closing sends nothing more.
    await page.keyboard.press("Escape");
    await expect(view(page)).toHaveCount(0);
    expect(await fake.argsOf("set_fullscreen")).toEqual([{ enabled: true }]);
  });
});

test.describe("idle", () => {
  /** Stops the page's clock where it is, so that only the test moves it on. */
  async function holdClock(page: Page) {
    const now = await page.evaluate(() => Date.now());
    await page.clock.pauseAt(now + 500);
  }

  test.beforeEach(async ({ page }) => {
    await page.clock.install();
  });

  test("after 3000 ms without input the bars fade; a key brings them back", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    await openView(page);
    await holdClock(page);
    await page.mouse.move(400, 300);
    await page.clock.runFor(2_900);
    await expect(view(page)).not.toHaveAttribute("data-idle");
    await page.clock.runFor(200);
    await expect(view(page)).toHaveAttribute("data-idle", "");
    for (const bar of ["top-bar", "controls-bar"]) {
      await expect(part(page, bar)).toHaveCSS("opacity", "0");
      await expect(part(page, bar)).toHaveCSS("pointer-events", "none");
    }
    await expect(view(page)).toHaveCSS("cursor", "none");
    await page.keyboard.press("Shift");
    await expect(view(page)).not.toHaveAttribute("data-idle");
    await expect(part(page, "controls-bar")).toHaveCSS("opacity", "1");
  });

  test("with the pointer resting on the controls bar it never starts", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    await openView(page);
    await holdClock(page);
    const box = (await part(page, "controls-bar").boundingBox())!;
    await page.mouse.move(box.x + box.width / 2 + 40, box.y + 4);
    await page.clock.runFor(10_000);
    await expect(view(page)).not.toHaveAttribute("data-idle");
    // Once the pointer leaves, the next timer makes it idle.
    await page.mouse.move(box.x + box.width / 2, box.y - 200);
    await page.clock.runFor(3_100);
    await expect(view(page)).toHaveAttribute("data-idle", "");
  });

  test("after resting over the page, the view gives it back as it was left: the track list at its scroll position with the same row at its top, and the focus on the button that opened it", async ({ page, fake, product }) => {
    await openPage(page, fake, product, { length: 3, current: 0, library: 2_000, path: "/tracks" });
    const table = page.locator("[data-zuno=track-table]");
    const rows = table.locator("[role=row][aria-rowindex]:not([aria-rowindex='1'])");
    await expect(rows.first()).toBeVisible();
    await table.evaluate((box) => (box.scrollTop = 40_000));
    await expect(rows.first()).not.toHaveAttribute("aria-rowindex", "2");
    // The scroll offset and the row drawn just under the header, at the top of the list.
    const shown = () =>
      table.evaluate((box) => {
        const header = box.querySelector("[role=row][aria-rowindex='1']")!.getBoundingClientRect();
        const under = document.elementFromPoint(header.left + header.width / 2, header.bottom + 4)?.closest("[role=row]");
        return { top: box.scrollTop, row: under?.getAttribute("aria-rowindex") ?? null };
      });
    const before = await shown();
    expect(before.top).toBeGreaterThan(0);
    expect(Number(before.row)).toBeGreaterThan(2);
    const open = page.locator("[data-zuno=player-bar] [data-zuno-part=open-now-playing]");
    await open.click();
    await expect(view(page)).toBeVisible();
    await holdClock(page);
    await page.mouse.move(400, 300);
    await page.clock.runFor(3_100);
    await expect(view(page)).toHaveAttribute("data-idle", "");
    await expect(table).toBeHidden();
    await page.keyboard.press("Escape");
    await expect(view(page)).toHaveCount(0);
    await expect(table).toBeVisible();
    await expect(open).toBeFocused();
    expect(await shown()).toEqual(before);
  });
});

test.describe("the seek bars out of sight", () => {
  const coreEngine = (page: Page) => page.evaluate(() => (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state.engineState);

  test.beforeEach(async ({ page }) => {
    await page.clock.install();
    // The time of the last animation frame, kept by a loop of its own that runs on every frame.
    await page.addInitScript(() => {
      const held = window as unknown as { __lastFrame: number };
      held.__lastFrame = -1;
      const step = (time: number) => {
        held.__lastFrame = time;
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    });
  });

  /**
   * Plays from 10 s of a track of `durationMs` with the clock held, so that only the test moves
   * it on; resyncs answer "paused" and are not taken, so the position runs on from this report
   * alone, 1 ms a ms.
   */
  async function playFromTenSeconds(page: Page, fake: FakeCoreControl, durationMs: number) {
    const engine = await coreEngine(page);
    await fake.reply("get_audio_state", { ...engine, status: "paused" });
    const now = await page.evaluate(() => Date.now());
    await page.clock.pauseAt(now + 500);
    await fake.emit("audio:state-changed", { ...engine, status: "playing", positionMs: 10_000, durationMs });
  }

  /** The player bar's seek bar at the last frame: its fill, time text and width in device pixels. */
  const barSample = (page: Page) =>
    page.evaluate(() => {
      const root = document.querySelector<HTMLElement>("[data-zuno=player-bar] [data-zuno=progress-bar]")!;
      const time = document.querySelector("[data-zuno=player-bar] [data-zuno-part=time]")!;
      return {
        frame: (window as unknown as { __lastFrame: number }).__lastFrame,
        transform: root.querySelector<HTMLElement>("[data-zuno-part=fill]")!.style.transform,
        time: time.textContent,
        pixels: root.clientWidth * devicePixelRatio,
      };
    });
  const scaleOf = (transform: string) => Number(/^scaleX\((.+)\)$/.exec(transform)?.[1] ?? Number.NaN);

  test("under the view the player bar stops drawing its position, a screen reader still hears it, and every frame before and after shows the pixel a bar drawn on every frame would", async ({ page, fake, product }) => {
    const durationMs = 40_000;
    await openPage(page, fake, product, { length: 2, current: 0, status: "playing" });
    await playFromTenSeconds(page, fake, durationMs);
    const seek = page.locator("[data-zuno=player-bar] [data-zuno=progress-bar]");
    await expect(page.locator("[data-zuno=player-bar] [data-zuno-part=time]")).toHaveText("0:10");
    // The position a screen reader hears is taken on focus.
    await seek.focus();
    await expect(seek).toHaveAttribute("aria-valuetext", "0:10 of 0:40");

    // The reference: the position runs on linearly from the first frame's drawing, so a bar drawn
    // on every frame shows its pixel at each frame.
    await page.clock.runFor(16);
    const first = await barSample(page);
    const anchor = { frame: first.frame, ms: scaleOf(first.transform) * durationMs };
    const pixel = (ms: number) => Math.round((ms / durationMs) * first.pixels);
    const expectLikeEveryFrame = (sample: typeof first) =>
      expect({ frame: sample.frame, pixel: pixel(scaleOf(sample.transform) * durationMs) }).toEqual({ frame: sample.frame, pixel: pixel(anchor.ms + sample.frame - anchor.frame) });
    const moved = new Set<string>();
    for (let i = 0; i < 60; i++) {
      await page.clock.runFor(16);
      const sample = await barSample(page);
      expectLikeEveryFrame(sample);
      moved.add(sample.transform);
    }
    // Over 60 frames of a 40 s track on a bar some 500 px wide the fill moved many times.
    expect(moved.size).toBeGreaterThan(10);

    // Under the view for 11 s: nothing of the bar is drawn, but what a screen reader hears moves
    // once the position is 10 s past what it last heard.
    await page.locator("[data-zuno=player-bar] [data-zuno-part=open-now-playing]").click();
    await expect(view(page)).toBeVisible();
    const covered = await barSample(page);
    await page.clock.runFor(11_000);
    expect(await barSample(page)).toMatchObject({ transform: covered.transform, time: covered.time });
    await expect(seek).toHaveAttribute("aria-valuetext", "0:20 of 0:40");

    // Closed, the next frame shows the position of that moment, and every frame after as before.
    await page.keyboard.press("Escape");
    await expect(view(page)).toHaveCount(0);
    await page.clock.runFor(16);
    const uncovered = await barSample(page);
    expect(uncovered.transform).not.toBe(covered.transform);
    expect(uncovered.time).toBe(`0:${Math.floor((anchor.ms + uncovered.frame - anchor.frame) / 1000)}`);
    expectLikeEveryFrame(uncovered);
    for (let i = 0; i < 30; i++) {
      await page.clock.runFor(16);
      expectLikeEveryFrame(await barSample(page));
    }
  });

  test("once the controls bar has faded out its seek bar stops drawing, and a key brings it back at the current position", async ({ page, fake, product }) => {
    await openPage(page, fake, product, { length: 2, current: 0, status: "playing" });
    await openView(page);
    await playFromTenSeconds(page, fake, 200_000);
    let elapsed = 0;
    const runFor = async (ms: number) => {
      await page.clock.runFor(ms);
      elapsed += ms;
    };
    const time = part(page, "controls-bar").locator("[data-zuno-part=time]");
    const fill = part(page, "controls-bar").locator("[data-zuno=progress-bar] [data-zuno-part=fill]");
    await runFor(3_100);
    await expect(view(page)).toHaveAttribute("data-idle", "");
    await expect(time).toHaveText("0:13");
    await expect(part(page, "controls-bar")).toHaveCSS("opacity", "0");
    // The fade runs on the browser's own clock: once it has ended, the bar is drawn no more.
    const still = async () => {
      const before = { time: await time.textContent(), fill: await fill.evaluate((element) => (element as HTMLElement).style.transform) };
      await runFor(2_000);
      return before.time === (await time.textContent()) && before.fill === (await fill.evaluate((element) => (element as HTMLElement).style.transform));
    };
    await expect.poll(still).toBe(true);
    expect(await still()).toBe(true);
    await page.keyboard.press("Shift");
    await expect(view(page)).not.toHaveAttribute("data-idle");
    await runFor(16);
    await expect(time).toHaveText(`0:${Math.floor((10_000 + elapsed) / 1000)}`);
  });
});

test.describe("layouts", () => {
  test("each layout button sets the layout, and the choice survives a reload", async ({ page, fake, product }) => {
    await openPage(page, fake, product);
    await openView(page);
    await expect(view(page)).toHaveAttribute("data-layout", "artwork");
    await expect(part(page, "info-visualizer")).toBeVisible();
    for (const [name, layout] of [
      ["Vinyl layout", "vinyl"],
      ["Lyrics layout", "lyrics"],
      ["Visualizer layout", "visualizer"],
      ["Artwork layout", "artwork"],
      ["Vinyl layout", "vinyl"],
    ] as const) {
      const button = view(page).getByRole("button", { name });
      await button.click();
      await expect(view(page)).toHaveAttribute("data-layout", layout);
      await expect(part(page, "layout")).toHaveAttribute("data-layout", layout);
      await expect(button).toHaveAttribute("aria-pressed", "true");
    }
    await expect(part(page, "full-visualizer")).toHaveCount(0);
    expect(JSON.parse((await page.evaluate((key) => localStorage.getItem(key), settingsKey)) ?? "null")).toMatchObject({ state: { layout: "vinyl" }, version: 2 });
    await page.reload();
    await expect(page.locator("[data-zuno=player-bar]")).toBeVisible({ timeout: 15_000 });
    await openView(page);
    await expect(view(page)).toHaveAttribute("data-layout", "vinyl");
  });

  test("the record's label turns once in 12 s while playing, stops when paused, and is still under reduced motion", async ({ page, fake, product }) => {
    await page.addInitScript((key) => localStorage.setItem(key, JSON.stringify({ state: { layout: "vinyl" }, version: 2 })), settingsKey);
    await openPage(page, fake, product, { length: 2, current: 0, status: "playing" });
    await openView(page);
    const disc = part(page, "disc");
    const label = part(page, "label");
    const playState = () => label.evaluate((element) => element.getAnimations().map((animation) => animation.playState));
    await expect(disc).toHaveAttribute("data-playing", "");
    await expect.poll(playState).toEqual(["running"]);
    // The disc, its shadow and grooves and the label's ring stay put: only the label (the cover)
    // turns, inside the ring. The disc's grooves and shadow are a picture drawn once.
    expect(await disc.evaluate((element) => element.getAnimations().length)).toBe(0);
    await expect(disc).toHaveAttribute("data-face", "drawn");
    await expect(disc).toHaveCSS("box-shadow", "none");
    await expect(disc).toHaveCSS("background-image", "none");
    const ring = label.locator("..");
    await expect(ring).toHaveCSS("border-top-width", "4px");
    expect(await ring.evaluate((element) => element.getAnimations().length)).toBe(0);
    await expect(label.locator("[data-zuno=cover]")).toHaveCount(1);
    await expect(label.locator("[data-zuno=cover]")).toHaveCSS("overflow", "visible");
    // The angle at moments of the turn: a quarter turn at 3 s, in steps of 2 degrees, 15 a second
    // (between two steps the label does not move), nearly a whole turn just before 12 s.
    const angleAt = (ms: number) =>
      label.evaluate((element, at) => {
        for (const animation of element.getAnimations()) animation.currentTime = at;
        const { a, b } = new DOMMatrix(getComputedStyle(element).transform);
        return Math.round((((Math.atan2(b, a) * 180) / Math.PI + 360) % 360) * 1000) / 1000;
      }, ms);
    const angles: number[] = [];
    for (const ms of [0, 66, 67, 3_000, 3_066, 6_000, 9_040, 11_990]) angles.push(await angleAt(ms));
    expect(angles).toEqual([0, 0, 2, 90, 90, 180, 270, 358]);
    // Back to the running clock: the label goes on turning.
    const turned = () => label.evaluate((element) => Number(element.getAnimations()[0]?.currentTime));
    const start = await turned();
    await expect.poll(turned).toBeGreaterThan(start);
    const engine = await page.evaluate(() => (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state.engineState);
    await fake.emit("audio:state-changed", { ...engine, status: "paused" });
    await expect(disc).not.toHaveAttribute("data-playing");
    await expect.poll(playState).toEqual(["paused"]);
    await fake.emit("audio:state-changed", { ...engine, status: "playing" });
    await expect.poll(playState).toEqual(["running"]);
    await page.emulateMedia({ reducedMotion: "reduce" });
    await expect.poll(playState).toEqual([]);
    await expect(label).toHaveCSS("transform", "none");
  });
});

test("the next-up badge names the next entry; the format badges come from the details", async ({ page, fake, product }) => {
  await openPage(page, fake, product, { length: 3, current: 1 });
  await openView(page);
  await expect(part(page, "title")).toHaveText("Track 2");
  await expect(part(page, "next-up")).toHaveText("Next: Track 3 · Artist 03");
  await expect(part(page, "format")).toHaveText(["FLAC", "44.1 kHz", "16-bit"]);
  await expect(part(page, "lossless")).toHaveText("Lossless");
});

test("with no current track the empty state shows and there is no controls bar", async ({ page, fake, product }) => {
  await openPage(page, fake, product, { length: 0, current: -1 });
  await openView(page);
  await expect(view(page).getByText("Nothing is playing")).toBeVisible();
  await expect(view(page).getByText("Play a song and it shows up here.")).toBeVisible();
  await expect(part(page, "controls-bar")).toHaveCount(0);
  await expect(part(page, "top-bar")).toBeVisible();
});

test("Tab cycles through the bars inside the view and never leaves it", async ({ page, fake, product }) => {
  await openPage(page, fake, product);
  await openView(page);
  const reached: string[] = [];
  for (let i = 0; i < 40; i++) {
    await page.keyboard.press("Tab");
    const where = await page.evaluate(() => {
      const active = document.activeElement;
      const root = document.querySelector("[data-zuno=now-playing]");
      return { inside: !!active && !!root && root !== active && root.contains(active), name: active?.getAttribute("aria-label") ?? active?.textContent ?? "" };
    });
    expect(where.inside, `Tab ${i + 1} left the view`).toBe(true);
    reached.push(where.name);
  }
  for (const name of ["Artwork layout", "Visualizer layout", "Enter fullscreen", "Close Now playing", "Open the queue", "Shuffle", "Play", "Repeat: Off"]) {
    expect(reached).toContain(name);
  }
  // Round and round: the first stop comes back.
  expect(reached.filter((name) => name === "Artwork layout").length).toBeGreaterThan(1);
});

test("Open the queue hides the view and goes to the queue screen", async ({ page, fake, product }) => {
  await openPage(page, fake, product);
  await openView(page);
  await view(page).getByRole("button", { name: "Open the queue" }).click();
  await expect(view(page)).toHaveCount(0);
  await expect(page).toHaveURL(/\/queue(\?|$)/);
});

test("a switch to a compact layout closes the view", async ({ page, fake, product }) => {
  // The layout the core reports at start comes in only once the view is open.
  await fake.beforeLoad("reply", "get_layout_state", { mode: "miniBar", lastMini: "miniBar" });
  await fake.beforeLoad("hold", "get_layout_state");
  await openPage(page, fake, product);
  await openView(page);
  await fake.release("get_layout_state");
  await expect(view(page)).toHaveCount(0);
});

test.describe("lyrics", () => {
  test("the lyrics layout holds the lyrics panel with the current song's lines", async ({ page, fake, product }) => {
    await page.addInitScript((key) => {
      localStorage.setItem(key, JSON.stringify({ state: { layout: "lyrics" }, version: 2 }));
      const core = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core;
      core.state.lyrics.tracks[1] = { texts: { user: { kind: "plain", lines: [{ text: "First words" }, { text: "Second words" }], meta: { offsetMs: 0 } } }, offsets: {} };
    }, settingsKey);
    await openPage(page, fake, product);
    await openView(page);
    const lyrics = part(page, "layout").locator("[data-zuno-part=lyrics]");
    await expect(lyrics.locator("[data-zuno=lyrics-panel]")).toBeVisible();
    await expect(lyrics.locator("[data-zuno=lyrics-panel]")).toContainText("First words");
  });
});

test.describe("the side panel under the view", () => {
  test.use({ seed: false });

  test("leaves the songs played under the view unread, and shows the current song's lyrics once it closes", async ({ page, fake, product }) => {
    const seeded = settingsWith({ layout: { rightPanelOpen: true, rightPanelTab: "lyrics" } });
    await startWith(page, fake, seeded);
    await page.addInitScript((all) => {
      const core = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core;
      core.state.settings = all as typeof core.state.settings;
      const plain = (text: string) => ({ texts: { user: { kind: "plain" as const, lines: [{ text }], meta: { offsetMs: 0 } } }, offsets: {} });
      core.state.lyrics.tracks[1] = plain("Words of the first song");
      core.state.lyrics.tracks[2] = plain("Words of the second song");
      core.state.lyrics.tracks[3] = plain("Words of the third song");
    }, seeded);
    await openPage(page, fake, product);
    const sideLyrics = page.locator("[data-zuno=right-panel] [data-zuno=lyrics-panel]");
    await expect(sideLyrics).toContainText("Words of the first song");

    await openView(page);
    await expect(sideLyrics).toHaveCount(0);
    const engine = await page.evaluate(() => (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state.engineState);
    await fake.emit("audio:state-changed", { ...engine, currentTrackId: 2 });
    await expect(part(page, "title")).toHaveText("Track 2");
    // The view's own reads for the new song are out, the side panel's are not.
    await expect.poll(() => fake.argsOf("track_details")).toContainEqual(expect.objectContaining({ trackId: 2 }));
    const lyricsOf = async (trackId: number) => (await fake.argsOf("lyrics_get")).filter((args) => (args as { trackId: number }).trackId === trackId);
    expect(await lyricsOf(2)).toEqual([]);

    await fake.emit("audio:state-changed", { ...engine, currentTrackId: 3 });
    await expect(part(page, "title")).toHaveText("Track 3");
    await page.keyboard.press("Escape");
    await expect(view(page)).toHaveCount(0);
    await expect(sideLyrics).toContainText("Words of the third song");
    expect(await lyricsOf(2)).toEqual([]);
  });
});

test.describe("cover colours", () => {
  test.use({ seed: false });

  test("the root takes the accent colours of the cover, keeps them while the next cover's load, and falls back without an accent", async ({ page, fake, product }) => {
    // A theme with a subtle artwork accent (the default theme has none).
    await startWith(page, fake, settingsWith({ appearance: { activeThemeId: "endless-waltz" } }));
    await page.addInitScript(() => {
      const core = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core;
      core.state.trackLibrary.covers = { 1: "cover-red", 2: "cover-green", 3: "cover-grey" };
      core.state.themes.accents = { "cover-red": { light: "#a02020", dark: "#ff5050" }, "cover-green": { light: "#207020", dark: "#50ff50" }, "cover-grey": null };
    });
    await openPage(page, fake, product);
    await openView(page);
    const accent = () =>
      view(page).evaluate((element) => ["--art-accent", "--art-accent-foreground", "--art-accent-wash"].map((name) => (element as HTMLElement).style.getPropertyValue(name)));
    await expect.poll(async () => (await accent())[0]).toMatch(/^#[0-9a-f]{6}$/);
    const red = await accent();
    expect(red[2]).toBe(red[0]);
    expect(["#000000", "#ffffff"]).toContain(red[1]);
    expect(await fake.argsOf("cover_accent")).toEqual([{ coverHash: "cover-red" }]);

    const engine = await page.evaluate(() => (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state.engineState);
    await fake.hold("cover_accent");
    await fake.emit("audio:state-changed", { ...engine, currentTrackId: 2 });
    await expect(part(page, "title")).toHaveText("Track 2");
    await expect.poll(() => fake.argsOf("cover_accent")).toHaveLength(2);
    expect(await accent()).toEqual(red);
    await fake.release("cover_accent");
    await expect.poll(async () => (await accent())[0]).not.toBe(red[0]);
    expect((await accent())[0]).toMatch(/^#[0-9a-f]{6}$/);

    // A grey cover has no accent: the theme's primary colours.
    await fake.emit("audio:state-changed", { ...engine, currentTrackId: 3 });
    await expect(part(page, "title")).toHaveText("Track 3");
    await expect.poll(accent).toEqual(["var(--primary)", "var(--primary-foreground)", "transparent"]);
  });
});
