// The main thread's time per frame for the player bar's spectrum: the fake core plays a track
// and a pump in the page sends 60 analysis frames a second to the spectrum's channel for 10 s.
// Every animation-frame callback and every frame delivery is timed in the page, so a display
// frame's cost is its decoding, the hub's work and the drawing together (with the bar's own
// position loop, which runs beside it). Prints p50 and p95, then the same for 5 s paused, where
// the stream is closed and the drawing has come to rest.
import { expect, test } from "../browser/fixtures";
import { defaultFakeState } from "../fake-core/records";
import { trackRowFixture } from "../fake-core/track-row-fixture";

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

// Times every animation-frame callback and closes one bucket of cost per display frame.
const timingScript = `(() => {
  const cost = { current: 0, perFrame: [] };
  window.__benchCost = cost;
  const raw = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raw((time) => {
    const start = performance.now();
    try { callback(time); } finally { cost.current += performance.now() - start; }
  });
  const close = () => { cost.perFrame.push(cost.current); cost.current = 0; raw(close); };
  raw(close);
})();`;

/** A frame with moving bands, in the base64 the shell carries. */
function frameTexts(count: number): string[] {
  return Array.from({ length: count }, (_, n) => {
    const bytes = new Uint8Array(57);
    bytes[0] = 1;
    bytes[1] = n % 15 === 0 ? 1 : 0;
    bytes[6] = 120;
    bytes[7] = 200;
    bytes[8] = 48;
    for (let i = 0; i < 48; i++) bytes[9 + i] = Math.round(127 + 120 * Math.sin(n / 7 + i / 5));
    return Buffer.from(bytes).toString("base64");
  });
}

const quantile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};

test("player bar spectrum: main-thread ms per frame", async ({ page, fake, product }) => {
  await page.addInitScript({ content: timingScript });
  await page.addInitScript(() => localStorage.setItem("zuno-visualizer-model", JSON.stringify({ state: { playerBarSpectrum: true }, version: 0 })));
  await fake.beforeLoad("reply", "get_audio_state", playingState);
  await fake.beforeLoad("reply", "tracks_by_ids", [trackRowFixture(7, { title: "Bench song", durationMs: 3_600_000 })]);
  await page.goto(`${product}/home`);
  await expect(page.locator("[data-zuno=player-bar-spectrum] canvas")).toBeVisible();
  await expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 15_000 });
  await expect.poll(() => fake.openChannels()).toHaveLength(1);
  const [channel] = await fake.openChannels();

  // The pump: 60 frames a second, each delivery timed into the frame it lands in.
  await page.evaluate(
    ([id, texts]) => {
      const ipc = (window as unknown as { __ZUNO_IPC__: { frames(i: number, f: string[]): void } }).__ZUNO_IPC__;
      const cost = (window as unknown as { __benchCost: { current: number } }).__benchCost;
      let n = 0;
      (window as unknown as { __pump: number }).__pump = window.setInterval(() => {
        const start = performance.now();
        ipc.frames(id, [texts[n++ % texts.length] as string]);
        cost.current += performance.now() - start;
      }, 1000 / 60);
    },
    [channel as number, frameTexts(120)] as const,
  );

  const measure = async (durationMs: number) => {
    await page.evaluate(() => ((window as unknown as { __benchCost: { perFrame: number[] } }).__benchCost.perFrame = []));
    await page.waitForTimeout(durationMs);
    const perFrame = await page.evaluate(() => (window as unknown as { __benchCost: { perFrame: number[] } }).__benchCost.perFrame);
    return { frames: perFrame.length, p50: quantile(perFrame, 0.5), p95: quantile(perFrame, 0.95) };
  };
  const report = (what: string, m: Awaited<ReturnType<typeof measure>>) =>
    console.log(`visualizer frames, ${what}: ${m.frames} frames; main-thread ms per frame p50 ${m.p50.toFixed(3)} p95 ${m.p95.toFixed(3)}`);

  // Let the picture come up first.
  await page.waitForTimeout(500);
  const playing = await measure(runMs);
  report("playing at 60 analysis frames a second (goal: p95 at most 0.8 ms)", playing);
  await fake.emit("audio:state-changed", { ...playingState, status: "paused" });
  await page.evaluate(() => clearInterval((window as unknown as { __pump: number }).__pump));
  await page.waitForTimeout(1000);
  const paused = await measure(runMs / 2);
  report("paused, for comparison", paused);
  expect(Math.min(playing.frames, paused.frames)).toBeGreaterThan(0);
});
