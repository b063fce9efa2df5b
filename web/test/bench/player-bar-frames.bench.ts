// The main thread's time per animation frame while the player bar runs its position loop: the
// fake core plays a track, and for 10 s the browser's task time is sampled every 500 ms and
// divided by the frames painted meanwhile. Prints p50 and p95 of those windows.
import { expect, test } from "../browser/fixtures";

const windowMs = 500;
const runMs = 10_000;

test("player bar position loop: main-thread ms per frame", async ({ page, fake, product }) => {
  await fake.beforeLoad("reply", "get_audio_state", {
    status: "playing",
    currentTrackId: 7,
    positionMs: 10_000,
    atMonotonicMs: 0,
    durationMs: 3_600_000,
    volume: 0.8,
    gaplessEnabled: true,
    playlistIndex: 0,
    playlistCount: 1,
    outputDevice: "Built-in Audio",
    outputLost: false,
  });
  await fake.beforeLoad("reply", "tracks_by_ids", [
    {
      id: 7,
      title: "Bench song",
      artist: "Artist",
      album: "Album",
      albumArtist: null,
      genre: null,
      year: null,
      trackNum: null,
      trackTotal: null,
      discNum: null,
      durationMs: 3_600_000,
      coverHash: null,
      codec: null,
      lossless: false,
      liked: false,
      rating: null,
      addedAt: 0,
      unavailable: false,
    },
  ]);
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
    const task = metrics.find((m) => m.name === "TaskDuration")?.value ?? 0;
    const frames = await page.evaluate(() => (window as unknown as { __benchFrames: { frames: number } }).__benchFrames.frames);
    return { taskMs: task * 1000, frames };
  };

  const perFrame: number[] = [];
  let last = await sample();
  const end = Date.now() + runMs;
  while (Date.now() < end) {
    await page.waitForTimeout(windowMs);
    const next = await sample();
    const frames = next.frames - last.frames;
    if (frames > 0) perFrame.push((next.taskMs - last.taskMs) / frames);
    last = next;
  }
  const sorted = [...perFrame].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
  console.log(`player bar frames: ${sorted.length} windows of ${windowMs} ms; main-thread ms per frame p50 ${at(0.5).toFixed(3)} p95 ${at(0.95).toFixed(3)} (goal: under 1 ms)`);
  expect(sorted.length).toBeGreaterThan(0);
});
