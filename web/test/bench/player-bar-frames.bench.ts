// The main thread's time per animation frame while the player bar runs its position loop: the
// fake core plays a track, and for 10 s the browser's task time is sampled every 500 ms and
// divided by the frames painted meanwhile. Prints p50 and p95 of those windows, then the same
// for 5 s paused, where no position loop runs.
import { expect, test } from "../browser/fixtures";
import { defaultFakeState } from "../fake-core/records";
import { trackRowFixture } from "../fake-core/track-row-fixture";

const windowMs = 500;
const playingState = {
  ...defaultFakeState().engineState,
  status: "playing",
  currentTrackId: 7,
  positionMs: 10_000,
  durationMs: 3_600_000,
  volume: 0.8,
  playlistCount: 1,
};
const runMs = 10_000;

test("player bar position loop: main-thread ms per frame", async ({ page, fake, product }) => {
  await fake.beforeLoad("reply", "get_audio_state", playingState);
  await fake.beforeLoad("reply", "tracks_by_ids", [trackRowFixture(7, { title: "Bench song", durationMs: 3_600_000 })]);
  await page.goto(`${product}/home`);
  await expect(page.locator("[data-zuno=player-bar]")).toBeVisible();
  await expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 15_000 });

  await page.evaluate(() => {
    const counter = { frames: 0 };
    (window as unknown as { __benchFrames: typeof counter }).__benchFrames = counter;
    const tick = () => {
      counter.frames += 1;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  const sample = async () => {
    const { metrics } = await session.send("Performance.getMetrics");
    const metric = (name: string) => (metrics.find((m) => m.name === name)?.value ?? 0) * 1000;
    const frames = await page.evaluate(() => (window as unknown as { __benchFrames: { frames: number } }).__benchFrames.frames);
    // Task time is wall time on the main thread; thread time is its CPU time, which a loaded
    // machine inflates less.
    return { taskMs: metric("TaskDuration"), cpuMs: metric("ThreadTime"), frames };
  };

  const measure = async (durationMs: number) => {
    const perFrame: number[] = [];
    const cpuPerFrame: number[] = [];
    let last = await sample();
    const end = Date.now() + durationMs;
    while (Date.now() < end) {
      await page.waitForTimeout(windowMs);
      const next = await sample();
      const frames = next.frames - last.frames;
      if (frames > 0) {
        perFrame.push((next.taskMs - last.taskMs) / frames);
        cpuPerFrame.push((next.cpuMs - last.cpuMs) / frames);
      }
      last = next;
    }
    const quantile = (values: number[], q: number) => {
      const sorted = [...values].sort((a, b) => a - b);
      return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
    };
    return {
      windows: perFrame.length,
      p50: quantile(perFrame, 0.5),
      p95: quantile(perFrame, 0.95),
      cpuP50: quantile(cpuPerFrame, 0.5),
      cpuP95: quantile(cpuPerFrame, 0.95),
    };
  };
  const report = (what: string, m: Awaited<ReturnType<typeof measure>>) =>
    console.log(`player bar frames, ${what}: ${m.windows} windows of ${windowMs} ms; main-thread ms per frame p50 ${m.p50.toFixed(3)} p95 ${m.p95.toFixed(3)}; its CPU ms per frame p50 ${m.cpuP50.toFixed(3)} p95 ${m.cpuP95.toFixed(3)}`);

  const playing = await measure(runMs);
  report("playing (goal: under 1 ms)", playing);
  // The same page paused: no position loop, so what is left is the page's and the probe's own.
  await fake.emit("audio:state-changed", { ...playingState, status: "paused" });
  const paused = await measure(runMs / 2);
  report("paused, for comparison", paused);
  expect(Math.min(playing.windows, paused.windows)).toBeGreaterThan(0);
});
