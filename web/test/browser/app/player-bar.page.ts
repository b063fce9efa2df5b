// The player bar on the product page against the fake core: its layouts, the placeholder row
// while a new track loads, a file opened from outside the library, seeking and volume, the
// position loop and its resyncs, the sleep timer and the output device picker.
import type { Page } from "@playwright/test";

import { loadContract } from "../../contract";
import type { EngineStateDTO } from "../../../ipc/generated/wire-types";
import { defaultFakeState } from "../../fake-core/records";
import { trackRowFixture } from "../../fake-core/track-row-fixture";
import { expect, test, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith, type SettingsGroups } from "../seeded-settings";
import type { TrackRowDto } from "../../../ipc/generated/wire-types";

const bar = "[data-zuno=player-bar]";

// A track playing at 10 s; the rest as the fake core starts.
const engine = (over: Partial<EngineStateDTO> = {}): EngineStateDTO => ({
  ...defaultFakeState().engineState,
  status: "playing",
  currentTrackId: 7,
  positionMs: 10_000,
  durationMs: 200_000,
  volume: 0.8,
  playlistCount: 1,
  ...over,
});

const trackRow = (id: number, title: string, over: Partial<TrackRowDto> = {}) =>
  trackRowFixture(id, { title, coverHash: "0123456789abcdef0123456789abcdef.jpg", ...over });

/** The page opens on a playing track 7, "First song". */
async function openPlaying(page: Page, fake: FakeCoreControl, product: string, state: Partial<EngineStateDTO> = {}, rows = [trackRow(7, "First song")]) {
  await fake.beforeLoad("reply", "get_audio_state", engine(state));
  await fake.beforeLoad("reply", "tracks_by_ids", rows);
  await page.goto(`${product}/home`);
  await expect(page.locator(bar)).toBeVisible({ timeout: 15_000 });
}

const callsOf = async (fake: FakeCoreControl, command: string) => (await fake.calls()).filter((call) => call.command === command);
const splashGone = (page: Page) => expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 10_000 });

test.describe("the bar", () => {
  test.use({ seed: false });

  test("classic has shuffle, repeat, like and Playing now; minimal has none of them", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({}));
    await openPlaying(page, fake, product);
    const parts = {
      shuffle: page.locator(bar).getByRole("button", { name: "Shuffle" }),
      repeat: page.locator(bar).getByRole("button", { name: "Repeat: Off" }),
      like: page.locator(`${bar} [data-zuno=like-button]`),
      playingNow: page.locator(bar).getByText("Playing now"),
    };
    await expect(page.locator(bar)).toHaveAttribute("data-layout", "classic");
    for (const part of Object.values(parts)) await expect(part).toBeVisible();
    await expect(page.locator(`${bar} [data-zuno-part=title]`)).toHaveText("First song");

    await page.evaluate((settings) => {
      const fakeCore = (window as unknown as { __ZUNO_FAKE__: { core: { reply(c: string, v: unknown): void; emit(e: string, p: unknown): void } } }).__ZUNO_FAKE__.core;
      fakeCore.reply("get_settings", settings);
      fakeCore.emit("settings:changed", { group: "layout" });
    }, settingsWith({ layout: { playerBar: "minimal" } }));
    await expect(page.locator(bar)).toHaveAttribute("data-layout", "minimal");
    for (const part of Object.values(parts)) await expect(part).toHaveCount(0);
    await expect(page.locator("[data-zuno=player-bar-spectrum]")).toHaveCount(0);
    // The transport itself stays.
    await expect(page.locator(bar).getByRole("button", { name: "Pause" })).toBeVisible();
  });

  test("while a new track's row loads the previous row shows, its like ignores the pointer, and L and Ctrl+digits do nothing", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({ appearance: { showRatings: true } }));
    await openPlaying(page, fake, product);
    await fake.reply("favorite_set", null);
    await fake.reply("rating_set", null);
    await fake.hold("tracks_by_ids");
    await fake.reply("tracks_by_ids", [trackRow(8, "Second song")]);
    await fake.emit("audio:state-changed", engine({ currentTrackId: 8, positionMs: 0 }));
    await expect.poll(async () => (await callsOf(fake, "tracks_by_ids")).length).toBe(2);

    await expect(page.locator(`${bar} [data-zuno-part=title]`)).toHaveText("First song");
    const like = page.locator(`${bar} [data-zuno=like-button]`);
    await expect(like).toHaveCSS("pointer-events", "none");
    await page.locator("body").press("l");
    await page.locator("body").press("Control+3");
    expect(await callsOf(fake, "favorite_set")).toHaveLength(0);
    expect(await callsOf(fake, "rating_set")).toHaveLength(0);

    await fake.release("tracks_by_ids");
    await expect(page.locator(`${bar} [data-zuno-part=title]`)).toHaveText("Second song");
    await expect(like).not.toHaveCSS("pointer-events", "none");
    await page.locator("body").press("l");
    // Exactly one like, of the new track: the presses over the placeholder sent nothing.
    await expect.poll(async () => (await callsOf(fake, "favorite_set")).map((c) => c.args)).toEqual([{ kind: "track", ids: [8], liked: true }]);
    await page.locator("body").press("Control+3");
    await expect.poll(async () => (await callsOf(fake, "rating_set")).map((c) => c.args)).toEqual([{ ids: [8], halfStars: 6 }]);
    await expect(page.getByText("Rated 3 stars")).toBeVisible();
  });

  test("a file opened from outside the library (a negative id) shows the bar", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({}));
    await openPlaying(page, fake, product, { currentTrackId: -3 }, [trackRow(-3, "Opened file", { coverHash: "" })]);
    await expect(page.locator(`${bar} [data-zuno-part=title]`)).toHaveText("Opened file");
    expect((await callsOf(fake, "tracks_by_ids")).map((c) => c.args.ids)).toEqual([[-3]]);
  });

  test("the cover falls back to its tinted placeholder when its picture cannot load", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({}));
    await openPlaying(page, fake, product, {}, [trackRow(7, "First song", { album: "Kind of Blue" })]);
    const cover = page.locator(`${bar} [data-zuno=cover]`);
    await expect(cover).toHaveAttribute("data-state", "placeholder");
    await expect(cover).toHaveAttribute("data-tint", "primary");
    await expect(cover.locator("[data-zuno-part=placeholder]")).toHaveText("K");
  });
});

test.describe("seeking and volume", () => {
  test("a seek drag sends one seek_to, on release", async ({ page, fake, product }) => {
    await openPlaying(page, fake, product, { status: "paused" });
    await splashGone(page);
    const box = (await page.locator(`${bar} [data-zuno=progress-bar]`).boundingBox())!;
    const y = box.y + box.height / 2;
    await page.mouse.move(box.x + box.width * 0.25, y);
    await page.mouse.down();
    for (const at of [0.3, 0.4, 0.5, 0.6, 0.75]) await page.mouse.move(box.x + box.width * at, y);
    // Dragging moves the time shown only.
    await expect(page.locator(`${bar} [data-zuno-part=time]`)).toHaveText("2:30");
    expect(await callsOf(fake, "seek_to")).toHaveLength(0);
    await page.mouse.up();
    await expect.poll(async () => (await callsOf(fake, "seek_to")).length).toBe(1);
    const [seek] = await callsOf(fake, "seek_to");
    expect(Math.abs(Number(seek?.args.positionMs) - 150_000)).toBeLessThan(2_000);
  });

  test("a volume drag sends one set_volume per step", async ({ page, fake, product }) => {
    await openPlaying(page, fake, product, { status: "paused", volume: 0.2 });
    await splashGone(page);
    const box = (await page.locator(`${bar} [data-zuno=volume-control] [data-zuno-part=slider]`).boundingBox())!;
    const y = box.y + box.height / 2;
    await page.mouse.move(box.x + box.width * 0.2, y);
    await page.mouse.down();
    for (const at of [0.3, 0.4, 0.5, 0.6]) await page.mouse.move(box.x + box.width * at, y);
    await page.mouse.up();
    await expect.poll(async () => (await callsOf(fake, "set_volume")).length).toBeGreaterThanOrEqual(4);
    const volumes = (await callsOf(fake, "set_volume")).map((c) => Number(c.args.volume));
    // One call per new value, none repeated at the release.
    for (let i = 1; i < volumes.length; i += 1) expect(volumes[i]).not.toBe(volumes[i - 1]);
    expect(Math.abs((volumes.at(-1) ?? 0) - 0.6)).toBeLessThan(0.03);
    await expect(page.locator(`${bar} [data-zuno=volume-control] [data-zuno-part=value]`)).toHaveText(`${Math.round((volumes.at(-1) ?? 0) * 100)}%`);
  });

  test("the volume's mute remembers its own volume, not the page's M key one", async ({ page, fake, product }) => {
    await openPlaying(page, fake, product, { status: "paused", volume: 0.4 });
    const mute = page.locator(`${bar} [data-zuno=volume-control]`).getByRole("button", { name: "Mute" });
    await mute.click();
    await expect.poll(async () => (await callsOf(fake, "set_volume")).map((c) => c.args.volume)).toEqual([0]);
    await page.locator(`${bar} [data-zuno=volume-control]`).getByRole("button", { name: "Unmute" }).click();
    await expect.poll(async () => (await callsOf(fake, "set_volume")).map((c) => c.args.volume)).toEqual([0, 0.4]);
  });
});

/** Counts animation frames asked for, under the test's clock. */
async function countFrames(page: Page) {
  await page.addInitScript(() => {
    const asked = { count: 0 };
    const original = window.requestAnimationFrame.bind(window);
    (window as unknown as { __frames: typeof asked }).__frames = asked;
    window.requestAnimationFrame = (callback) => {
      asked.count += 1;
      return original(callback);
    };
  });
}
const framesAsked = (page: Page) => page.evaluate(() => (window as unknown as { __frames: { count: number } }).__frames.count);

async function setHidden(page: Page, hidden: boolean) {
  await page.evaluate((value) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (value ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test.describe("the position", () => {
  test("resyncs every 5000 ms while playing and visible", async ({ page, fake, product }) => {
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await openPlaying(page, fake, product);
    await page.clock.runFor(100);
    const before = (await callsOf(fake, "get_audio_state")).length;
    await page.clock.runFor(5000);
    await expect.poll(async () => (await callsOf(fake, "get_audio_state")).length).toBe(before + 1);
    await page.clock.runFor(5000);
    await expect.poll(async () => (await callsOf(fake, "get_audio_state")).length).toBe(before + 2);
    // The time runs on between the reports.
    await page.clock.runFor(1000);
    await expect(page.locator(`${bar} [data-zuno-part=time]`)).not.toHaveText("0:10");
  });

  test("the position a screen reader hears moves only once it is 10 s off, and on focus", async ({ page, fake, product }) => {
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await openPlaying(page, fake, product);
    // Resyncs that say "paused" are not taken, so the shown time runs on from the report.
    await fake.reply("get_audio_state", engine({ status: "paused" }));
    const clockNow = await page.evaluate(() => Date.now());
    await page.clock.pauseAt(clockNow + 500);
    await fake.emit("audio:state-changed", engine({ positionMs: 10_000 }));
    const seek = page.locator(`${bar} [data-zuno=progress-bar]`);
    const time = page.locator(`${bar} [data-zuno-part=time]`);
    await seek.focus();
    await expect(seek).toHaveAttribute("aria-valuetext", "0:10 of 3:20");
    // A little over, as the last frame may come just before the end of the run.
    await page.clock.runFor(6_100);
    await expect(time).toHaveText("0:16");
    await expect(seek).toHaveAttribute("aria-valuetext", "0:10 of 3:20");
    await page.clock.runFor(4_000);
    await expect(seek).toHaveAttribute("aria-valuetext", "0:20 of 3:20");
    await page.clock.runFor(3_000);
    await expect(time).toHaveText("0:23");
    await expect(seek).toHaveAttribute("aria-valuetext", "0:20 of 3:20");
    await seek.blur();
    await seek.focus();
    await expect(seek).toHaveAttribute("aria-valuetext", "0:23 of 3:20");
  });

  test("playing, frames are asked for only when the time or the fill moves, and a seek shows at once", async ({ page, fake, product }) => {
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await countFrames(page);
    await openPlaying(page, fake, product);
    // Resyncs that say "paused" are not taken, so the time runs on from the report alone.
    await fake.reply("get_audio_state", engine({ status: "paused" }));
    const clockNow = await page.evaluate(() => Date.now());
    await page.clock.pauseAt(clockNow + 500);
    await fake.emit("audio:state-changed", engine({ positionMs: 10_000 }));
    const time = page.locator(`${bar} [data-zuno-part=time]`);
    const fill = page.locator(`${bar} [data-zuno=progress-bar] [data-zuno-part=fill]`);
    await expect(time).toHaveText("0:10");
    // Checked a little after each whole second, as the frame that draws comes just after it.
    await page.clock.runFor(50);
    const fillBefore = await fill.evaluate((element) => (element as HTMLElement).style.transform);
    const frames = await framesAsked(page);
    // Each second shows on time, with a frame loop that sleeps between the changes.
    for (const shown of ["0:11", "0:12", "0:13", "0:14", "0:15"]) {
      await page.clock.runFor(1_000);
      await expect(time).toHaveText(shown);
    }
    expect(await fill.evaluate((element) => (element as HTMLElement).style.transform)).not.toBe(fillBefore);
    // A loop drawing every 16 ms frame would have asked for over 300.
    expect(await framesAsked(page)).toBeLessThan(frames + 100);

    // A seek while the loop sleeps shows at once and runs on from there.
    await fake.emit("audio:state-changed", engine({ positionMs: 100_000 }));
    await expect(time).toHaveText("1:40");
    await page.clock.runFor(1_050);
    await expect(time).toHaveText("1:41");
  });

  test("a report runs on from its stamp on the core's clock: a seek or a resume still on its way to the speakers waits, a late report is not behind", async ({ page, fake, product }) => {
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await openPlaying(page, fake, product);
    await fake.reply("toggle_play", null);
    // The core's clock runs 50 s ahead of the page's; its answers are stamped as they are asked
    // for. They say "paused", so a resync teaches the clock and moves nothing.
    const coreAhead = 50_000;
    await page.evaluate(
      ({ state, ahead }) => {
        const fakeCore = (window as unknown as { __ZUNO_FAKE__: { core: { reply(c: string, v: unknown): void } } }).__ZUNO_FAKE__.core;
        fakeCore.reply("get_audio_state", () => ({ ...state, atMonotonicMs: performance.now() + ahead }));
      },
      { state: engine({ status: "paused" }), ahead: coreAhead },
    );
    const resyncs = (await callsOf(fake, "get_audio_state")).length;
    await page.clock.runFor(5_000);
    await expect.poll(async () => (await callsOf(fake, "get_audio_state")).length).toBe(resyncs + 1);
    const clockNow = await page.evaluate(() => Date.now());
    await page.clock.pauseAt(clockNow + 500);
    const coreNow = async () => (await page.evaluate(() => performance.now())) + coreAhead;
    const time = page.locator(`${bar} [data-zuno-part=time]`);

    // A seek that lands while the output still plays 400 ms of what it held.
    await fake.emit("audio:state-changed", engine({ positionMs: 100_000, atMonotonicMs: (await coreNow()) + 400 }));
    await expect(time).toHaveText("1:40");
    await page.clock.runFor(1_100);
    await expect(time).toHaveText("1:40");
    await page.clock.runFor(400);
    await expect(time).toHaveText("1:41");

    // A report that took 600 ms to arrive.
    await fake.emit("audio:state-changed", engine({ positionMs: 120_000, atMonotonicMs: (await coreNow()) - 600 }));
    await page.clock.runFor(450);
    await expect(time).toHaveText("2:01");

    // Paused, then played again: the engine's report says the sound comes back in 300 ms.
    await fake.emit("audio:state-changed", engine({ status: "paused", positionMs: 30_000, atMonotonicMs: await coreNow() }));
    await page.locator(bar).getByRole("button", { name: "Play", exact: true }).click();
    await fake.emit("audio:state-changed", engine({ positionMs: 30_000, atMonotonicMs: (await coreNow()) + 300 }));
    await page.clock.runFor(1_100);
    await expect(time).toHaveText("0:30");
    await page.clock.runFor(300);
    await expect(time).toHaveText("0:31");

    // A seek whose sound the decode side was slow to start: read again once it should have run,
    // the engine says it runs 400 ms later than its report said, and the page follows.
    const landed = await coreNow();
    await page.evaluate(
      ({ state }) => {
        const fakeCore = (window as unknown as { __ZUNO_FAKE__: { core: { reply(c: string, v: unknown): void } } }).__ZUNO_FAKE__.core;
        fakeCore.reply("get_audio_state", () => state);
      },
      { state: engine({ positionMs: 150_000, atMonotonicMs: landed + 500 }) },
    );
    const before = (await callsOf(fake, "get_audio_state")).length;
    await fake.emit("audio:state-changed", engine({ positionMs: 150_000, atMonotonicMs: landed + 100 }));
    await page.clock.runFor(1_100);
    await expect.poll(async () => (await callsOf(fake, "get_audio_state")).length).toBeGreaterThan(before);
    await expect(time).toHaveText("2:30");
    await page.clock.runFor(450);
    await expect(time).toHaveText("2:31");
  });

  test("a hidden page runs no animation frames and resyncs at once when shown again", async ({ page, fake, product }) => {
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await countFrames(page);
    await openPlaying(page, fake, product);
    await page.clock.runFor(100);
    await setHidden(page, true);
    await page.clock.runFor(100);
    const frames = await framesAsked(page);
    const resyncs = (await callsOf(fake, "get_audio_state")).length;
    await page.clock.runFor(12_000);
    expect(await framesAsked(page)).toBe(frames);
    expect((await callsOf(fake, "get_audio_state")).length).toBe(resyncs);

    await setHidden(page, false);
    await expect.poll(async () => (await callsOf(fake, "get_audio_state")).length).toBe(resyncs + 1);
    await page.clock.runFor(100);
    expect(await framesAsked(page)).toBeGreaterThan(frames);
  });
});

const timersPanel = (page: Page) => page.getByRole("dialog", { name: "Sleep timer" });

test.describe("the sleep timer", () => {
  test("the presets and a custom 30 send their specs", async ({ page, fake, product }) => {
    await openPlaying(page, fake, product, { status: "paused" });
    await fake.reply("set_sleep_timer", null);
    await page.locator("[data-zuno=sleep-timer-button]").click();
    const panel = timersPanel(page);
    for (const name of ["15 min", "30 min", "45 min", "60 min", "90 min", "End of this track", "End of the queue"]) await panel.getByRole("button", { name }).click();
    const field = panel.getByRole("spinbutton");
    const start = panel.getByRole("button", { name: "Start" });
    for (const text of ["0", "721", "1.5", ""]) {
      await field.fill(text);
      await expect(start).toBeDisabled();
    }
    await field.fill("30");
    await start.click();
    await expect(field).toHaveValue("");
    await expect.poll(async () => (await callsOf(fake, "set_sleep_timer")).map((c) => c.args.timer)).toEqual([
      ...[15, 30, 45, 60, 90].map((minutes) => ({ kind: "duration", durationMs: minutes * 60_000 })),
      { kind: "end_of_track" },
      { kind: "end_of_queue" },
      { kind: "duration", durationMs: 30 * 60_000 },
    ]);
  });

  test("the status follows timers:changed, and a refused change leaves it as it was", async ({ page, fake, product }) => {
    await openPlaying(page, fake, product, { status: "paused" });
    await page.locator("[data-zuno=sleep-timer-button]").click();
    const panel = timersPanel(page);
    await fake.emit("timers:changed", { stopAfterCurrent: false, sleep: { spec: { kind: "end_of_track" }, remainingMs: null, fading: false } });
    await expect(panel.getByRole("status")).toHaveText("Pauses when this track ends");
    await fake.emit("timers:changed", { stopAfterCurrent: false, sleep: { spec: { kind: "duration", durationMs: 900_000 }, remainingMs: 25_000, fading: true } });
    await expect(panel.getByRole("status")).toHaveText(/^Fading out, pausing in 0:2\d$/);
    await fake.emit("timers:changed", { stopAfterCurrent: false, sleep: { spec: { kind: "duration", durationMs: 900_000 }, remainingMs: 600_000, fading: false } });
    await expect(panel.getByRole("status")).toHaveText(/^Pauses in (10:00|9:5\d)$/);
    await expect(page.locator("[data-zuno=sleep-timer-button]")).toHaveAccessibleName(/^Sleep timer: (10:00|9:5\d)$/);

    await fake.reject("set_sleep_timer", { code: "SOMETHING_UNLISTED", message: "m", severity: "high" });
    await panel.getByRole("button", { name: "Turn off timer" }).click();
    await expect(page.getByText("Couldn't set the timer.")).toBeVisible();
    await expect(panel.getByRole("status")).toHaveText(/^Pauses in (10:00|9:5\d)$/);
    await expect(panel.getByRole("button", { name: "Turn off timer" })).toBeVisible();
  });
});

test("stop after this track: the switch sends the flag and turns only when the core reports it", async ({ page, fake, product }) => {
  await openPlaying(page, fake, product, { status: "paused" });
  await fake.reply("set_stop_after_current", null);
  await page.locator("[data-zuno=sleep-timer-button]").click();
  const toggle = timersPanel(page).locator("[data-zuno=stop-after-current-switch]");
  await expect(toggle).toHaveAccessibleName("Stop after this track");
  await toggle.click();
  await expect.poll(async () => (await callsOf(fake, "set_stop_after_current")).map((c) => c.args)).toEqual([{ enabled: true }]);
  await expect(toggle).toHaveAttribute("aria-checked", "false");
  await fake.emit("timers:changed", { stopAfterCurrent: true, sleep: null });
  await expect(toggle).toHaveAttribute("aria-checked", "true");
  await expect(page.locator("[data-zuno=sleep-timer-button]")).toHaveAccessibleName("Stop after this track");
});

const devicesPanel = (page: Page) => page.getByRole("dialog", { name: "Output device" });
const twoDevices = [
  { name: "Built-in Audio", isDefault: true },
  { name: "USB DAC", isDefault: false },
];

test.describe("the output device picker", () => {
  test("choosing a device writes the whole audio group with only outputDevice changed", async ({ page, fake, product }) => {
    await fake.beforeLoad("reply", "list_output_devices", twoDevices);
    await openPlaying(page, fake, product, { status: "paused" });
    await page.locator("[data-zuno=output-device-button]").click();
    await devicesPanel(page).getByRole("radio", { name: /USB DAC/ }).click();
    await expect.poll(async () => (await callsOf(fake, "update_settings")).map((c) => c.args.update)).toEqual([
      { group: "audio", value: { ...(loadContract().settings as SettingsGroups).audio, outputDevice: "USB DAC" } },
    ]);
    await expect(devicesPanel(page).getByRole("radio", { name: /USB DAC/ })).toHaveAttribute("aria-checked", "true");
  });

  test("a refused switch names the device and shows the group as it was", async ({ page, fake, product }) => {
    await fake.beforeLoad("reply", "list_output_devices", twoDevices);
    await openPlaying(page, fake, product, { status: "paused" });
    await fake.reject("update_settings", { code: "SOMETHING_UNLISTED", message: "m", severity: "high" });
    await page.locator("[data-zuno=output-device-button]").click();
    await devicesPanel(page).getByRole("radio", { name: /USB DAC/ }).click();
    await expect(page.getByText("Couldn't switch to USB DAC.")).toBeVisible();
    // Only the device's own text: the operation's generic one is not shown too.
    await expect(page.getByText("Error performing operation")).toHaveCount(0);
    await expect(devicesPanel(page).getByRole("radio", { name: /System default/ })).toHaveAttribute("aria-checked", "true");
    await expect(devicesPanel(page).getByRole("radio", { name: /USB DAC/ })).toHaveAttribute("aria-checked", "false");
  });

  test("letters jump between rows, and the chosen row is the only tab stop", async ({ page, fake, product }) => {
    await fake.beforeLoad("reply", "list_output_devices", [...twoDevices, { name: "Bluetooth", isDefault: false }]);
    await openPlaying(page, fake, product, { status: "paused" });
    await page.locator("[data-zuno=output-device-button]").click();
    const panel = devicesPanel(page);
    const rows = panel.locator("[data-zuno-part=device]");
    await expect(rows).toHaveCount(4);
    expect(await rows.evaluateAll((all) => all.map((row) => row.getAttribute("tabindex")))).toEqual(["0", "-1", "-1", "-1"]);
    await rows.first().focus();
    // A letter goes to the next row starting with it; pressed again, to the one after, wrapping.
    await page.keyboard.press("b");
    await expect(rows.nth(1)).toBeFocused();
    await page.keyboard.press("b");
    await expect(panel.getByRole("radio", { name: /^Bluetooth/ })).toBeFocused();
    await page.keyboard.press("b");
    await expect(panel.getByRole("radio", { name: /^Built-in Audio/ })).toBeFocused();
    await page.keyboard.press("ArrowDown");
    await expect(panel.getByRole("radio", { name: /^USB DAC/ })).toBeFocused();
  });
});

test.describe("a player bar popover opened before its panel's module has come", () => {
  for (const [button, chunk, name, first] of [
    ["sleep-timer-button", /\/assets\/sleep-timer-panel-[^/]*\.js$/, "Sleep timer", "[data-zuno=stop-after-current-switch]"],
    ["output-device-button", /\/assets\/output-device-panel-[^/]*\.js$/, "Output device", "[data-zuno-part=device][aria-checked=true]"],
  ] as const) {
    test(`${name}: stays open, draws its panel once the module comes, and gives its first control the focus`, async ({ page, fake, product }) => {
      let release = () => {};
      const held = new Promise<void>((resolve) => (release = resolve));
      await page.route(chunk, async (route) => {
        await held;
        await route.continue();
      });
      await fake.beforeLoad("reply", "list_output_devices", twoDevices);
      await openPlaying(page, fake, product, { status: "paused" });
      const trigger = page.locator(`[data-zuno=${button}]`);
      await trigger.click();
      await expect(trigger).toHaveAttribute("aria-expanded", "true");
      const panel = page.getByRole("dialog", { name });
      await expect(panel).toHaveCount(0);
      release();
      await expect(panel).toBeVisible();
      await expect(panel.locator(first)).toBeFocused();
    });
  }
});
