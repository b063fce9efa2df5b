// The lyrics views' frame loops: word-timed lyrics of 400 lines play in the side panel (a line
// every 3 s, five words each). For 10 s the frame times are taken from the page's own animation
// frames, and the browser's main-thread task time is sampled every 500 ms and divided by the
// frames painted meanwhile; then again with the fullscreen lyrics open; then with the side panel
// on its queue, whose main-thread time is the page's without the lyrics loops. Prints p50 and p95,
// with the script and the style-and-layout shares of the main thread's time. Then the compact
// player's one-line ticker on its own, as main-thread time a second. With
// ZUNO_BENCH_TRACE naming a folder, 3 s of each lyrics view are also recorded in a trace.
import type { Page } from "@playwright/test";

import type { Lyrics } from "../../ipc/generated/wire-types";
import { expect, test, type FakeCoreControl } from "../browser/fixtures";
import { defaultFakeState } from "../fake-core/records";
import { trackRowFixture } from "../fake-core/track-row-fixture";
import { settingsWith, startWith } from "../browser/seeded-settings";
import { traced } from "./traced-run";

const windowMs = 500;
const runMs = 10_000;
const playingState = {
  ...defaultFakeState().engineState,
  status: "playing" as const,
  currentTrackId: 7,
  positionMs: 30_000,
  durationMs: 1_500_000,
  volume: 0.8,
  playlistCount: 1,
};

const wordLyrics: Lyrics = {
  kind: "word",
  lines: Array.from({ length: 400 }, (_, i) => {
    const start = i * 3000;
    const words = Array.from({ length: 5 }, (_, w) => ({ startMs: start + w * 500, text: `word${w + 1}${w < 4 ? " " : ""}` }));
    return { startMs: start, text: words.map((word) => word.text).join(""), words };
  }),
  meta: { offsetMs: 0 },
};

const quantile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};

async function measure(page: Page, session: Awaited<ReturnType<ReturnType<Page["context"]>["newCDPSession"]>>) {
  const sample = async () => {
    const { metrics } = await session.send("Performance.getMetrics");
    const frames = await page.evaluate(() => (window as unknown as { __benchFrames: { frames: number } }).__benchFrames.frames);
    const metric = (name: string) => (metrics.find((m) => m.name === name)?.value ?? 0) * 1000;
    return { taskMs: metric("TaskDuration"), scriptMs: metric("ScriptDuration"), styleMs: metric("RecalcStyleDuration") + metric("LayoutDuration"), frames };
  };
  await page.evaluate(() => ((window as unknown as { __benchFrames: { gaps: number[] } }).__benchFrames.gaps = []));
  const perFrame: number[] = [];
  const scriptPerFrame: number[] = [];
  const stylePerFrame: number[] = [];
  let last = await sample();
  const end = Date.now() + runMs;
  while (Date.now() < end) {
    await page.waitForTimeout(windowMs);
    const next = await sample();
    const frames = next.frames - last.frames;
    if (frames > 0) {
      perFrame.push((next.taskMs - last.taskMs) / frames);
      scriptPerFrame.push((next.scriptMs - last.scriptMs) / frames);
      stylePerFrame.push((next.styleMs - last.styleMs) / frames);
    }
    last = next;
  }
  const gaps = await page.evaluate(() => (window as unknown as { __benchFrames: { gaps: number[] } }).__benchFrames.gaps);
  return {
    windows: perFrame.length,
    frames: gaps.length,
    mainP50: quantile(perFrame, 0.5),
    mainP95: quantile(perFrame, 0.95),
    scriptP50: quantile(scriptPerFrame, 0.5),
    styleP50: quantile(stylePerFrame, 0.5),
    frameP50: quantile(gaps, 0.5),
    frameP95: quantile(gaps, 0.95),
  };
}

test.use({ seed: false });

/** Track 7 playing with the benchmark's word-timed lyrics as its embedded text. */
async function playWordLyrics(page: Page, fake: FakeCoreControl): Promise<void> {
  await page.addInitScript((lyrics) => {
    const core = (window as unknown as { __ZUNO_FAKE__: { core: { state: { lyrics: { tracks: Record<number, unknown> } } } } }).__ZUNO_FAKE__.core;
    core.state.lyrics.tracks[7] = { texts: { embedded: lyrics }, offsets: {} };
  }, wordLyrics);
  await fake.beforeLoad("reply", "get_audio_state", playingState);
  await fake.beforeLoad("reply", "tracks_by_ids", [trackRowFixture(7, { title: "Bench song", durationMs: playingState.durationMs })]);
}

test("lyrics frames: panel, fullscreen and the page without them", async ({ page, fake, product }) => {
  await startWith(page, fake, settingsWith({ layout: { rightPanelOpen: true, rightPanelTab: "lyrics" } }));
  await playWordLyrics(page, fake);
  await page.goto(`${product}/home`);
  await expect(page.locator("[data-zuno=lyrics-panel] [data-zuno=lyrics-line][data-state=active] [data-zuno-part=word]").first()).toBeVisible({ timeout: 15_000 });
  await expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 15_000 });

  await page.evaluate(() => {
    const counter = { frames: 0, gaps: [] as number[], last: 0 };
    (window as unknown as { __benchFrames: typeof counter }).__benchFrames = counter;
    const tick = (at: number) => {
      counter.frames += 1;
      if (counter.last > 0) counter.gaps.push(at - counter.last);
      counter.last = at;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  const report = (what: string, m: Awaited<ReturnType<typeof measure>>) =>
    console.log(
      `lyrics frames, ${what}: ${m.frames} frames, ${m.windows} windows of ${windowMs} ms; frame ms p50 ${m.frameP50.toFixed(2)} p95 ${m.frameP95.toFixed(2)}; main-thread ms per frame p50 ${m.mainP50.toFixed(3)} p95 ${m.mainP95.toFixed(3)} (script p50 ${m.scriptP50.toFixed(3)}, style and layout p50 ${m.styleP50.toFixed(3)})`,
    );

  const panel = await measure(page, session);
  report("side panel playing", panel);
  await traced(page, "lyrics-panel", () => page.waitForTimeout(3000));
  await page.locator("body").press("Control+Shift+L");
  await expect(page.locator("[data-zuno=karaoke] [data-zuno-part=word]").first()).toBeVisible();
  const karaoke = await measure(page, session);
  report("side panel and fullscreen playing", karaoke);
  await traced(page, "lyrics-fullscreen", () => page.waitForTimeout(3000));
  await page.keyboard.press("Escape");
  await page.getByRole("tab", { name: "Queue" }).click();
  await expect(page.locator("[data-zuno=lyrics-panel]")).toHaveCount(0);
  const without = await measure(page, session);
  report("no lyrics view (baseline)", without);
  console.log(
    `lyrics frames, the loops' own main-thread ms per frame (less the baseline): panel p50 ${(panel.mainP50 - without.mainP50).toFixed(3)} p95 ${(panel.mainP95 - without.mainP95).toFixed(3)} (goal 1 ms); with fullscreen p50 ${(karaoke.mainP50 - without.mainP50).toFixed(3)} p95 ${(karaoke.mainP95 - without.mainP95).toFixed(3)} (goal 2 ms)`,
  );
  expect(Math.min(panel.windows, karaoke.windows, without.windows)).toBeGreaterThan(0);
});

// The compact player's ticker, on its own: no frame loop of the benchmark's runs beside it, so
// the main thread's time a second is what the page asks of it (its frame loops included), with
// the same lyrics playing. Taken over 6 s after 2 s to settle.
test("lyrics ticker: the compact player's main-thread time a second", async ({ page, fake, product }) => {
  await startWith(page, fake, settingsWith({ general: { compactStart: "square", compactShowLyric: true } }));
  await playWordLyrics(page, fake);
  await page.goto(`${product}/home`);
  await expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 15_000 });
  await page.locator("body").press("Control+Shift+M");
  const ticker = page.locator("[data-zuno=mini-player] [data-zuno=lyric-ticker]");
  await expect(ticker).toHaveText(/word1/, { timeout: 15_000 });
  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  const taskMs = async () => ((await session.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration")?.value ?? 0) * 1000;
  await page.waitForTimeout(2000);
  const start = await taskMs();
  await page.waitForTimeout(6000);
  const spent = (await taskMs()) - start;
  console.log(`lyrics frames, ticker in the compact player playing: main-thread ms per second ${(spent / 6).toFixed(2)} (over 6 s)`);
  expect(spent).toBeGreaterThan(0);
});
