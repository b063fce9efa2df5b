// The smart playlist editor with 50 rules drawn, over the fake core: the time from a keystroke in
// the first rule's text value to the next frame (80 keys, one at a time), and from the end of the
// 350 ms wait (the preview's request, held until then) to the frame that draws its answer (30
// edits). The fake core's own matching runs inside the second figure: over 100 tracks it is a
// fraction of a millisecond.
import type { SmartRules } from "../../ipc/generated/wire-types";
import { playlistRow, playlistScene } from "../browser/collections/playlist-scene";
import { expect, test } from "../browser/fixtures";

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[]) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} samples)`;

interface Probe {
  keys: number[];
}

type FakeHandle = { __ZUNO_FAKE__: { core: { calls: { command: string }[]; hold(c: string): void; release(c?: string): void } } };

const fiftyRules: SmartRules = {
  version: 1,
  match: "all",
  rules: [
    { type: "rule", field: "title", op: "contains", value: "Track" },
    ...Array.from({ length: 49 }, (_, i) => ({ type: "rule" as const, field: "year" as const, op: "gte" as const, value: 1900 + i })),
  ],
  sort: { by: "artist", dir: "asc", limit: null, live: true },
};

test("smart playlist editor: keystrokes with 50 rules, and the preview drawn after its wait", async ({ page, fake, product }) => {
  test.setTimeout(180_000);
  void fake;
  await page.setViewportSize({ width: 1400, height: 1000 });
  await playlistScene(page, { tracks: 100, playlists: [{ name: "Fifty", smart: true, rules: fiftyRules }] });
  await page.addInitScript(() => {
    const probe: Probe = { keys: [] };
    (window as unknown as { __probe: Probe }).__probe = probe;
    document.addEventListener(
      "keydown",
      (event) => {
        if (!(event.target as Element | null)?.closest('[data-zuno="smart-playlist-editor"] [data-rule-id] input')) return;
        const start = performance.now();
        requestAnimationFrame(() => probe.keys.push(performance.now() - start));
      },
      true,
    );
  });
  await page.goto(`${product}/home`);
  await page.locator(playlistRow("Fifty")).click({ button: "right", timeout: 30_000 });
  await page.getByRole("menu", { name: "Playlist actions" }).getByRole("menuitem", { name: "Edit rules…" }).click();
  const editor = page.locator('[data-zuno="smart-playlist-editor"]');
  await expect(editor.locator('[data-zuno="smart-rule-row"]')).toHaveCount(50, { timeout: 30_000 });
  const value = editor.getByRole("textbox", { name: "Rule 1: value" });
  const total = editor.locator("[data-preview=total]");
  await expect(total).toBeVisible({ timeout: 30_000 });

  await value.focus();
  for (let round = 0; round < 10; round++) {
    await value.pressSequentially(" 1x7", { delay: 40 });
    for (let k = 0; k < 4; k++) await page.keyboard.press("Backspace", { delay: 40 });
  }

  // The preview: each edit's request is held; from its release to the frame that draws the answer.
  const previewMs: number[] = [];
  await page.evaluate(() => (window as unknown as FakeHandle).__ZUNO_FAKE__.core.hold("playlist_smart_preview"));
  const requests = () => page.evaluate(() => (window as unknown as FakeHandle).__ZUNO_FAKE__.core.calls.filter((c) => c.command === "playlist_smart_preview").length);
  for (let i = 0; i < 30; i++) {
    const before = await requests();
    // A new document each time: one seen within 10 s is answered from the cache, with no request.
    await value.fill(`Track ${i}`);
    await expect.poll(requests, { intervals: [20] }).toBe(before + 1);
    previewMs.push(
      await page.evaluate(
        () =>
          new Promise<number>((resolve) => {
            const core = (window as unknown as FakeHandle).__ZUNO_FAKE__.core;
            const start = performance.now();
            const watch = () => {
              const line = document.querySelector('[data-zuno="smart-playlist-editor"] [data-preview="total"]');
              if (line && !line.hasAttribute("data-busy")) resolve(performance.now() - start);
              else requestAnimationFrame(watch);
            };
            core.release("playlist_smart_preview");
            requestAnimationFrame(watch);
          }),
      ),
    );
  }
  const probe = await page.evaluate(() => (window as unknown as { __probe: Probe }).__probe);
  expect(probe.keys.length).toBeGreaterThanOrEqual(80);
  console.log(`smart editor keystroke to next frame (50 rules): ${figures(probe.keys)}`);
  console.log(`smart editor preview wait end to drawn: ${figures(previewMs)}`);
});
