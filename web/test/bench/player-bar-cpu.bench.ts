// The page's own time while the player bar shows a playing track, with nothing probing frames:
// the fake core plays a 4-minute track on the home screen and for 10 s the browser's task time
// and main-thread CPU time are read, given per second of playing, with the animation frames the
// page asked for in that time. Then the same for 5 s paused, where no position loop runs.
import { expect, test } from "../browser/fixtures";
import { defaultFakeState } from "../fake-core/records";
import { trackRowFixture } from "../fake-core/track-row-fixture";

const durationMs = 240_000;
const playingState = {
  ...defaultFakeState().engineState,
  status: "playing",
  currentTrackId: 7,
  positionMs: 10_000,
  durationMs,
  volume: 0.8,
  playlistCount: 1,
};
const runMs = 10_000;

test("player bar while playing: page CPU per second", async ({ page, fake, product }) => {
  await page.addInitScript(() => {
    const asked = { count: 0 };
    const original = window.requestAnimationFrame.bind(window);
    (window as unknown as { __benchAsked: typeof asked }).__benchAsked = asked;
    window.requestAnimationFrame = (callback) => {
      asked.count += 1;
      return original(callback);
    };
  });
  await fake.beforeLoad("reply", "get_audio_state", playingState);
  await fake.beforeLoad("reply", "tracks_by_ids", [trackRowFixture(7, { title: "Bench song", durationMs })]);
  await page.goto(`${product}/home`);
  await expect(page.locator("[data-zuno=player-bar]")).toBeVisible();
  await expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 15_000 });

  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  const sample = async () => {
    const { metrics } = await session.send("Performance.getMetrics");
    const metric = (name: string) => (metrics.find((m) => m.name === name)?.value ?? 0) * 1000;
    const asked = await page.evaluate(() => (window as unknown as { __benchAsked: { count: number } }).__benchAsked.count);
    return { taskMs: metric("TaskDuration"), cpuMs: metric("ThreadTime"), asked, at: Date.now() };
  };
  const measure = async (durationMs: number) => {
    const first = await sample();
    // The benchmark's own clock: nothing here waits for a page state.
    await page.waitForTimeout(durationMs);
    const last = await sample();
    const seconds = (last.at - first.at) / 1000;
    return {
      taskPerSecond: (last.taskMs - first.taskMs) / seconds,
      cpuPerSecond: (last.cpuMs - first.cpuMs) / seconds,
      framesPerSecond: (last.asked - first.asked) / seconds,
    };
  };
  const report = (what: string, m: Awaited<ReturnType<typeof measure>>) =>
    console.log(
      `player bar cpu, ${what}: main-thread task ms per second ${m.taskPerSecond.toFixed(1)} (${(m.taskPerSecond / 10).toFixed(2)} % of a core); its CPU ms per second ${m.cpuPerSecond.toFixed(1)}; animation frames asked per second ${m.framesPerSecond.toFixed(1)}`,
    );

  const time = page.locator("[data-zuno=player-bar] [data-zuno-part=time]");
  const before = await time.textContent();
  const playing = await measure(runMs);
  report("playing", playing);
  // The time ran on meanwhile.
  await expect(time).not.toHaveText(before ?? "");
  await fake.emit("audio:state-changed", { ...playingState, status: "paused" });
  const paused = await measure(runMs / 2);
  report("paused, for comparison", paused);
});
