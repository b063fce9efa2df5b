// The visualizers against the fake core: the player bar's spectrum on the product page (its
// stream, its bars from the frames, and its closing on pause, on a hidden page and in a narrow
// window; the waveform style's samples and the power saver's stand-in for the particles), and on
// the gallery the style picker with every style's thumbnail and settings, the settings panel and
// a WebGL2 drawer that loses and regains its context.
import type { Page } from "@playwright/test";

import { defaultFakeState } from "../../fake-core/records";
import { trackRowFixture } from "../../fake-core/track-row-fixture";
import { expect, test, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith } from "../seeded-settings";
import type { EngineStateDTO } from "../../../ipc/generated/wire-types";

const spectrum = "[data-zuno=player-bar-spectrum]";
const modelKey = "zuno-visualizer-model";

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

/** A frame with every band at `level`, in the base64 the shell carries; with `leadUs`, sent that far ahead. */
function frameText(level: number, leadUs?: number): string {
  const bytes = new Uint8Array(leadUs === undefined ? 57 : 61);
  bytes[0] = 1;
  bytes[6] = level;
  bytes[7] = level;
  bytes[8] = 48;
  bytes.fill(level, 9, 57);
  if (leadUs !== undefined) {
    bytes[1] = 4;
    new DataView(bytes.buffer).setUint32(57, leadUs, true);
  }
  return Buffer.from(bytes).toString("base64");
}

async function storeModel(page: Page, state: Record<string, unknown>) {
  await page.addInitScript(([key, text]) => localStorage.setItem(key, text), [modelKey, JSON.stringify({ state, version: 0 })] as const);
}

/** The product page with the spectrum on and track 7 playing, `visualizerFps` as given. */
async function openWithSpectrum(page: Page, fake: FakeCoreControl, product: string, visualizerFps = "display", model: Record<string, unknown> = {}) {
  await storeModel(page, { playerBarSpectrum: true, ...model });
  await startWith(page, fake, settingsWith({ appearance: { visualizerFps } }));
  await fake.beforeLoad("reply", "get_audio_state", engine());
  await fake.beforeLoad("reply", "tracks_by_ids", [trackRowFixture(7, { title: "First song" })]);
  await page.goto(`${product}/home`);
  await expect(page.locator(`${spectrum} canvas`)).toBeVisible({ timeout: 15_000 });
}

/** Sends a frame at `level` every 16 ms from inside the page, until `stopPump`; or the message `texts` every `interval` ms. */
async function pumpFrames(page: Page, channel: number, level: number, texts = [frameText(level)], interval = 16) {
  await page.evaluate(
    ([id, message, every]) => {
      const ipc = (window as unknown as { __ZUNO_IPC__: { frames(i: number, f: string[]): void } }).__ZUNO_IPC__;
      (window as unknown as { __pump: number }).__pump = window.setInterval(() => ipc.frames(id, message), every);
    },
    [channel, texts, interval] as const,
  );
}
const stopPump = (page: Page) => page.evaluate(() => clearInterval((window as unknown as { __pump: number }).__pump));

/** The tallest bar of the spectrum in CSS pixels, read back from the canvas. */
function tallestBar(page: Page): Promise<number> {
  return page.locator(`${spectrum} canvas`).evaluate((canvas: HTMLCanvasElement) => {
    const context = canvas.getContext("2d");
    if (!context) return -1;
    const { width, height } = canvas;
    const data = context.getImageData(0, 0, width, height).data;
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) if ((data[(y * width + x) * 4 + 3] as number) > 0) return ((height - y) * canvas.clientHeight) / height;
    }
    return 0;
  });
}

/** The colour of the first bar's bottom pixel. */
function firstBarColor(page: Page): Promise<number[]> {
  return page.locator(`${spectrum} canvas`).evaluate((canvas: HTMLCanvasElement) => [...(canvas.getContext("2d")?.getImageData(1, canvas.height - 1, 1, 1).data ?? [])]);
}

/** A frame with waveform samples: a sine of `amplitude` (of 127) over the 512 samples. */
function waveformFrameText(amplitude: number): string {
  const bytes = new Uint8Array(569);
  bytes[0] = 1;
  bytes[1] = 2;
  bytes[6] = 120;
  bytes[7] = 160;
  bytes[8] = 48;
  bytes.fill(120, 9, 57);
  for (let i = 0; i < 512; i++) bytes[57 + i] = Math.round(amplitude * Math.sin((2 * Math.PI * i) / 64)) & 0xff;
  return Buffer.from(bytes).toString("base64");
}

/** How far from the middle line, in CSS pixels, the canvas has drawn anything. */
function farthestFromMiddle(page: Page): Promise<number> {
  return page.locator(`${spectrum} canvas`).evaluate((canvas: HTMLCanvasElement) => {
    const context = canvas.getContext("2d");
    if (!context) return -1;
    const { width, height } = canvas;
    const data = context.getImageData(0, 0, width, height).data;
    let farthest = 0;
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) if ((data[(y * width + x) * 4 + 3] as number) > 0) farthest = Math.max(farthest, Math.abs(y + 0.5 - height / 2));
    }
    return (farthest * canvas.clientHeight) / height;
  });
}

const pause = (fake: FakeCoreControl) => fake.emit("audio:state-changed", engine({ status: "paused" }));

test.describe("the player bar's spectrum", () => {
  test.use({ seed: false });

  test("in the waveform style asks for waveform samples and draws them as a line that leaves the middle", async ({ page, fake, product }) => {
    await openWithSpectrum(page, fake, product, "display", { placementPresets: { "player-bar": "waveform" } });
    await expect(page.locator(`${spectrum} [data-zuno=visualizer]`)).toHaveAttribute("data-zuno-preset", "waveform");
    await expect.poll(async () => (await fake.argsOf("analysis_subscribe")).map(({ waveform }) => waveform)).toEqual([true]);
    await expect.poll(() => fake.openChannels()).toHaveLength(1);
    // At rest a flat line: its glow and width stay near the middle.
    await expect.poll(() => farthestFromMiddle(page)).toBeGreaterThan(0);
    expect(await farthestFromMiddle(page)).toBeLessThan(8);
    const [channel] = await fake.openChannels();
    await page.evaluate(
      ([id, text]) => {
        const ipc = (window as unknown as { __ZUNO_IPC__: { frames(i: number, f: string[]): void } }).__ZUNO_IPC__;
        (window as unknown as { __pump: number }).__pump = window.setInterval(() => ipc.frames(id, [text]), 16);
      },
      [channel as number, waveformFrameText(100)] as const,
    );
    await expect.poll(() => farthestFromMiddle(page)).toBeGreaterThan(11);
    await stopPump(page);
  });

  test("under power saver draws the spectrum bars in place of the heavy particles", async ({ page, fake, product }) => {
    await storeModel(page, { playerBarSpectrum: true, placementPresets: { "player-bar": "particles" } });
    await startWith(page, fake, settingsWith({ appearance: { visualizerPowerSaver: true } }));
    await fake.beforeLoad("reply", "get_audio_state", engine());
    await fake.beforeLoad("reply", "tracks_by_ids", [trackRowFixture(7, { title: "First song" })]);
    await page.goto(`${product}/home`);
    await expect(page.locator(`${spectrum} [data-zuno=visualizer]`)).toHaveAttribute("data-zuno-preset", "spectrum-bars", { timeout: 15_000 });
    await expect.poll(async () => (await fake.argsOf("analysis_subscribe")).map(({ waveform }) => waveform)).toEqual([false]);
  });

  test("is off by default and asks for no stream", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({}));
    await fake.beforeLoad("reply", "get_audio_state", engine());
    await fake.beforeLoad("reply", "tracks_by_ids", [trackRowFixture(7, { title: "First song" })]);
    await page.goto(`${product}/home`);
    await expect(page.locator("[data-zuno=player-bar]")).toBeVisible({ timeout: 15_000 });
    await expect(page.locator(spectrum)).toHaveCount(0);
    expect(await fake.argsOf("analysis_subscribe")).toEqual([]);
  });

  for (const [visualizerFps, fps] of [["display", 30], ["sixty", 60]] as const) {
    test(`with visualizerFps ${visualizerFps} opens one stream at ${fps} frames a second`, async ({ page, fake, product }) => {
      await openWithSpectrum(page, fake, product, visualizerFps);
      await expect.poll(async () => (await fake.argsOf("analysis_subscribe")).map(({ fps, waveform }) => ({ fps, waveform }))).toEqual([{ fps, waveform: false }]);
      await expect(page.locator(`${spectrum} [data-zuno=visualizer]`)).toHaveAttribute("data-zuno-preset", "spectrum-bars");
    });
  }

  test("draws the frames as bars above rest; a pause ends the stream and the bars sink back to rest", async ({ page, fake, product }) => {
    // Without the glow, whose soft light reaches above the bars while they play.
    await openWithSpectrum(page, fake, product, "display", { presetSettings: { "spectrum-bars": { glow: false } } });
    await expect.poll(() => fake.openChannels()).toHaveLength(1);
    await expect.poll(() => tallestBar(page)).toBe(2);
    const [channel] = await fake.openChannels();
    await pumpFrames(page, channel as number, 230);
    await expect.poll(() => tallestBar(page)).toBeGreaterThan(12);

    await pause(fake);
    await expect.poll(() => fake.argsOf("analysis_unsubscribe")).toEqual([{ id: 1 }]);
    await stopPump(page);
    expect(await fake.openChannels()).toEqual([]);
    await expect.poll(() => tallestBar(page), { timeout: 3000 }).toBe(2);
    // Settled: nothing moves any more.
    await page.waitForTimeout(300);
    expect(await tallestBar(page)).toBe(2);

    // A theme change redraws the resting bars in the new primary colour.
    await page.evaluate(() => document.documentElement.style.setProperty("--primary", "#00ff00"));
    await expect.poll(async () => (await firstBarColor(page)).slice(0, 3)).toEqual([0, 255, 0]);
  });

  for (const count of [4, 6, 10]) {
    test(`draws the frames the engine sends ahead, ${count} to a message, as they fall due`, async ({ page, fake, product }) => {
      await openWithSpectrum(page, fake, product, "sixty", { presetSettings: { "spectrum-bars": { glow: false } } });
      await expect.poll(() => fake.openChannels()).toHaveLength(1);
      await expect.poll(() => tallestBar(page)).toBe(2);
      const [channel] = await fake.openChannels();
      // The frame heard now is silent; the ones after it, due one period apart, are loud.
      const message = [frameText(0, 0), ...Array.from({ length: count - 1 }, (_, k) => frameText(230, Math.round(((k + 1) * 1_000_000) / 60)))];
      await pumpFrames(page, channel as number, 0, message, Math.round((count * 1000) / 60));
      await expect.poll(() => tallestBar(page)).toBeGreaterThan(12);
      await stopPump(page);
      await pause(fake);
      await expect.poll(() => tallestBar(page), { timeout: 3000 }).toBe(2);
    });
  }

  test("a hidden page and a window narrower than 64rem end the stream too", async ({ page, fake, product }) => {
    await openWithSpectrum(page, fake, product);
    await expect.poll(() => fake.argsOf("analysis_subscribe")).toHaveLength(1);
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await expect.poll(() => fake.argsOf("analysis_unsubscribe")).toEqual([{ id: 1 }]);
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => false });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await expect.poll(() => fake.argsOf("analysis_subscribe")).toHaveLength(2);

    await page.setViewportSize({ width: 1000, height: 720 });
    await expect(page.locator(spectrum)).toHaveCount(0);
    await expect.poll(() => fake.argsOf("analysis_unsubscribe")).toEqual([{ id: 1 }, { id: 2 }]);
    expect(await fake.openChannels()).toEqual([]);
  });

  test("a subscription answered after its stop is ended when the answer comes", async ({ page, fake, product }) => {
    await fake.beforeLoad("hold", "analysis_subscribe");
    await openWithSpectrum(page, fake, product);
    await expect.poll(() => fake.argsOf("analysis_subscribe")).toHaveLength(1);
    await pause(fake);
    await expect.poll(() => fake.openChannels()).toEqual([]);
    expect(await fake.argsOf("analysis_unsubscribe")).toEqual([]);
    await fake.release("analysis_subscribe");
    await expect.poll(() => fake.argsOf("analysis_unsubscribe")).toEqual([{ id: 1 }]);
  });
});

const storedModel = (page: Page) => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? "null")?.state, modelKey);

test.describe("the style picker and the settings panel", () => {
  test("list the offered styles, mark the chosen one, note WebGL, and store the settings at once", async ({ page, gallery }) => {
    await page.goto(`${gallery}/player/visualizer`);
    const styles = page.getByRole("group", { name: "Visualizer style" }).getByRole("button");
    await expect(styles).toHaveCount(6);
    const bars = page.locator("button[data-zuno-preset=spectrum-bars]");
    const webgl = page.locator("button[data-zuno-preset=gallery-webgl]");
    await expect(bars).toHaveAttribute("aria-pressed", "true");
    await expect(webgl).toHaveAttribute("aria-pressed", "false");
    const note = page.getByText("Note: WebGL styles require more graphics card processing.");
    await expect(note).toHaveCount(0);

    const panel = page.locator("[data-zuno=preset-settings]");
    const gap = panel.getByRole("slider", { name: "Gap between bars" });
    await expect(gap).toHaveAttribute("aria-valuenow", "30");
    await gap.focus();
    await page.keyboard.press("ArrowRight");
    await expect(panel.getByText("35%")).toBeVisible();
    expect((await storedModel(page)).presetSettings).toEqual({ "spectrum-bars": { gap: 35 } });
    await panel.getByRole("switch", { name: "Mirror from the center" }).click();
    expect((await storedModel(page)).presetSettings).toEqual({ "spectrum-bars": { gap: 35, mirror: true } });

    await panel.getByRole("button", { name: "Reset to defaults" }).click();
    expect((await storedModel(page)).presetSettings).toEqual({});
    await expect(gap).toHaveAttribute("aria-valuenow", "30");

    await webgl.click();
    await expect(webgl).toHaveAttribute("aria-pressed", "true");
    await expect(bars).toHaveAttribute("aria-pressed", "false");
    await expect(note).toBeVisible();
    await expect(panel).toHaveText("This style has no settings.");
    expect((await storedModel(page)).selectedModelId).toBe("gallery-webgl");
  });

  test("offer every style with its thumbnail and its own settings", async ({ page, gallery }) => {
    await page.goto(`${gallery}/player/visualizer`);
    const panel = page.locator("[data-zuno=preset-settings]");
    const styles: [string, string, string[], string[]][] = [
      ["spectrum-bars", "Spectrum bars", ["Gap between bars"], ["Rounded bars", "Mirror from the center", "Peak caps", "Glow"]],
      ["mirror-bars", "Mirror bars", ["Gap between bars"], ["Centre line", "Glow"]],
      ["radial", "Radial", ["Number of bars", "Inner circle"], ["Slow rotation", "Glow"]],
      ["waveform", "Waveform", ["Line width", "Height"], ["Glow"]],
      ["particles", "Particles", ["Max particles"], []],
    ];
    for (const [id, name, sliders, switches] of styles) {
      const button = page.locator(`button[data-zuno-preset=${id}]`);
      await expect(button).toContainText(name);
      await expect(button.locator("svg[viewBox='0 0 28 18']")).toHaveCount(1);
      expect(await button.locator("svg > *").count()).toBeGreaterThan(0);
      await button.click();
      await expect(button).toHaveAttribute("aria-pressed", "true");
      await expect(panel.getByRole("slider")).toHaveCount(sliders.length);
      for (const slider of sliders) await expect(panel.getByRole("slider", { name: slider })).toBeVisible();
      await expect(panel.getByRole("switch")).toHaveCount(switches.length);
      for (const toggle of switches) await expect(panel.getByRole("switch", { name: toggle })).toBeVisible();
    }
    await expect(page.locator("button[data-zuno-preset=radial] svg line")).toHaveCount(12);
    await expect(page.locator("button[data-zuno-preset=particles] svg circle")).toHaveCount(9);
    expect((await storedModel(page)).selectedModelId).toBe("particles");
  });

  test("a stored style that is not offered is replaced by the first offered one", async ({ page, gallery }) => {
    await storeModel(page, { selectedModelId: "lava-lamp" });
    await page.goto(`${gallery}/player/visualizer`);
    await expect(page.locator("button[data-zuno-preset=spectrum-bars]")).toHaveAttribute("aria-pressed", "true");
    await expect.poll(async () => (await storedModel(page)).selectedModelId).toBe("spectrum-bars");
  });
});

test.describe("a WebGL2 visualizer", () => {
  test("disposes its drawer when the context is lost and sets it up again when it is restored", async ({ page, gallery }) => {
    await page.goto(`${gallery}/player/visualizer?webgl=1&playing=1`);
    type Counts = { init: number; resize: number; render: number; dispose: number };
    const counts = () => page.evaluate(() => ({ ...(window as unknown as { __webglDrawer: Counts }).__webglDrawer }));
    const hasWebgl = await page.evaluate(() => document.createElement("canvas").getContext("webgl2") !== null);
    test.skip(!hasWebgl, "this browser has no WebGL2");
    await expect.poll(async () => (await counts()).render).toBeGreaterThan(2);
    expect(await counts()).toMatchObject({ init: 1, resize: 1, dispose: 0 });

    const canvas = page.locator("[data-zuno=visualizer][data-zuno-preset=gallery-webgl] canvas");
    await canvas.evaluate((element: HTMLCanvasElement) => {
      (window as unknown as { __lose: WEBGL_lose_context | null }).__lose = element.getContext("webgl2")?.getExtension("WEBGL_lose_context") ?? null;
      (window as unknown as { __lose: WEBGL_lose_context }).__lose.loseContext();
    });
    await expect.poll(async () => (await counts()).dispose).toBe(1);
    const stopped = (await counts()).render;
    await page.waitForTimeout(200);
    expect((await counts()).render).toBe(stopped);

    await page.evaluate(() => (window as unknown as { __lose: WEBGL_lose_context }).__lose.restoreContext());
    await expect.poll(async () => (await counts()).init).toBe(2);
    await expect.poll(async () => (await counts()).render).toBeGreaterThan(stopped);
    expect((await counts()).resize).toBe(2);
  });
});
