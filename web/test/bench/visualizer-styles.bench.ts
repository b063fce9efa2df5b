// Each visualizer style's main-thread time per frame and JS heap growth, on the gallery's bench
// canvas against the fake core: at the player bar's size (6 rem x 2 rem) and at 1280 x 720, fed
// 60 analysis frames a second (with waveform samples for the waveform style) for 10 s. Every
// animation-frame callback and every frame delivery is timed in the page, so a frame's cost is
// the decoding, the hub's work and the drawing together. The heap is measured after a forced
// garbage collection before, halfway through and after the run, once the page's code has warmed
// up, without the benchmark's own list of frame times; heap snapshots before and after tell the
// engine's compiled code (optimised while the run goes on) from the objects the page holds.
// Then, for 3 s more, the bytes the page's own code allocates per frame (sampled, collected or
// not). Goals: p95 at most 0.8 ms at the player bar's size for every style; no heap growth.
import { expect, test } from "../browser/fixtures";
import { heapHolding } from "./heap-snapshot";

const runMs = 10_000;
const styles = ["spectrum-bars", "mirror-bars", "radial", "waveform", "particles"];
const sizes = [
  { name: "player bar", width: 96, height: 32 },
  { name: "1280 x 720", width: 1280, height: 720 },
];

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

/** Frames with moving bands, a beat every 15, and a sine's samples when asked. */
function frameTexts(count: number, waveform: boolean): string[] {
  return Array.from({ length: count }, (_, n) => {
    const bytes = new Uint8Array(waveform ? 569 : 57);
    bytes[0] = 1;
    bytes[1] = (n % 15 === 0 ? 1 : 0) | (waveform ? 2 : 0);
    bytes[6] = 120;
    bytes[7] = 200;
    bytes[8] = 48;
    for (let i = 0; i < 48; i++) bytes[9 + i] = Math.round(127 + 120 * Math.sin(n / 7 + i / 5));
    if (waveform) for (let i = 0; i < 512; i++) bytes[57 + i] = Math.round(90 * Math.sin((2 * Math.PI * (i + n * 13)) / 70)) & 0xff;
    return Buffer.from(bytes).toString("base64");
  });
}

interface SampledNode {
  callFrame: { functionName: string; url: string };
  selfSize: number;
  children: SampledNode[];
}

/** The sampled bytes allocated in the page's built modules (not the fake core or this script). */
function pageAllocations(node: SampledNode): number {
  const own = node.callFrame.url.includes("/assets/") ? node.selfSize : 0;
  return node.children.reduce((sum, child) => sum + pageAllocations(child), own);
}

const quantile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};

for (const size of sizes) {
  for (const style of styles) {
    test(`visualizer styles: ${style} at ${size.name}`, async ({ page, fake, gallery }) => {
      await page.addInitScript({ content: timingScript });
      await page.goto(`${gallery}/player/visualizer?playing=1&style=${style}&width=${size.width}&height=${size.height}`);
      await expect(page.locator("#bench-visualizer canvas")).toBeVisible();
      await expect.poll(() => fake.openChannels()).toHaveLength(1);
      const [channel] = await fake.openChannels();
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
        [channel as number, frameTexts(120, style === "waveform")] as const,
      );
      const cdp = await page.context().newCDPSession(page);
      const heap = async () => {
        await cdp.send("HeapProfiler.collectGarbage");
        return (await cdp.send("Runtime.getHeapUsage")).usedSize;
      };
      // Long enough for the page's code to be compiled and optimised before the heap is first read.
      await page.waitForTimeout(3000);
      const heapBefore = await heap();
      const heldBefore = await heapHolding(cdp);
      await page.evaluate(() => ((window as unknown as { __benchCost: { perFrame: number[] } }).__benchCost.perFrame = []));
      // Read again halfway: growth that goes on frame after frame shows in both halves alike,
      // while what the first frames leave (compiled code, caches filled once) shows in the first.
      await page.waitForTimeout(runMs / 2);
      const heapHalfway = await heap();
      await page.waitForTimeout(runMs / 2);
      // The times are taken out of the page before the heap is read again: the benchmark's own
      // list of them is no growth of the page's.
      const perFrame = await page.evaluate(() => {
        const cost = (window as unknown as { __benchCost: { perFrame: number[] } }).__benchCost;
        const taken = cost.perFrame;
        cost.perFrame = [];
        return taken;
      });
      const heapAfter = await heap();
      const heldAfter = await heapHolding(cdp);
      // Then 3 s more with the allocations sampled (apart from the timed run, which the sampling
      // would slow), collected or not, for what the page's code allocates per frame.
      await cdp.send("HeapProfiler.startSampling", { samplingInterval: 256, includeObjectsCollectedByMajorGC: true, includeObjectsCollectedByMinorGC: true } as never);
      await page.waitForTimeout(3000);
      const { profile } = await cdp.send("HeapProfiler.stopSampling");
      const sampledFrames = await page.evaluate(() => (window as unknown as { __benchCost: { perFrame: number[] } }).__benchCost.perFrame.length);
      const allocated = pageAllocations(profile.head);
      const goal = size.name === "player bar" ? " (goal: p95 at most 0.8 ms)" : "";
      console.log(
        `visualizer styles, ${style} at ${size.name}: ${perFrame.length} frames; main-thread ms per frame p50 ${quantile(perFrame, 0.5).toFixed(3)} p95 ${quantile(perFrame, 0.95).toFixed(3)}${goal}; JS heap growth over 10 s ${((heapAfter - heapBefore) / 1024).toFixed(1)} KiB (first half ${((heapHalfway - heapBefore) / 1024).toFixed(1)}, second ${((heapAfter - heapHalfway) / 1024).toFixed(1)}; by heap snapshots, compiled code ${((heldAfter.codeBytes - heldBefore.codeBytes) / 1024).toFixed(1)} KiB and everything else ${((heldAfter.otherBytes - heldBefore.otherBytes) / 1024).toFixed(1)} KiB); allocated by the page's own code ${(allocated / 1024 / Math.max(1, sampledFrames)).toFixed(2)} KiB per frame`,
      );
      await page.evaluate(() => clearInterval((window as unknown as { __pump: number }).__pump));
      expect(perFrame.length).toBeGreaterThan(0);
    });
  }
}
