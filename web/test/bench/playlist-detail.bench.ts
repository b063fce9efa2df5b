// A 10,000-item playlist's page over the fake core: frame times while its table scrolls at 100
// rows per 16.7 ms; frame times and long tasks while 50 selected rows are dragged over the table
// for 5 s (down to its lower edge, where the drag scrolls it, and back); and the time from
// Alt+Down to the moved block drawn at its new place, beside the time of the move command itself.
import { expect, test } from "../browser/fixtures";
import { playlistScene } from "../browser/collections/playlist-scene";

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[], unit = "frames") => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} ${unit})`;
const count = 10_000;

test("playlist page: scrolling, a 50-row drag and Alt+Down over 10,000 items", async ({ page, fake, product }) => {
  test.setTimeout(120_000);
  await playlistScene(page, { tracks: count, playlists: [{ name: "Ten thousand", trackIds: Array.from({ length: count }, (_, i) => i + 1) }] });
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto(`${product}/playlists/1`);
  const table = page.locator("[data-zuno=playlist-items]");
  const row = (index: number) => page.locator(`[data-zuno=playlist-item-row][data-index="${index}"]`);
  await expect(row(0)).toBeVisible({ timeout: 30_000 });

  const scrolling = await table.evaluate(
    (box) =>
      new Promise<number[]>((resolve) => {
        const gaps: number[] = [];
        const start = performance.now();
        let last = start;
        const step = () => {
          const now = performance.now();
          gaps.push(now - last);
          last = now;
          if (box.scrollTop + box.clientHeight >= box.scrollHeight - 1) return resolve(gaps.slice(1));
          box.scrollTop = ((now - start) * 5_200) / 16.7;
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
  );
  await table.evaluate((box) => box.scrollTo({ top: 0 }));
  await expect(row(0)).toBeVisible();

  // 50 rows selected, one of them lifted where the table is in view, and moved down and up over
  // the table for 5 s, into the bands at its edges where the drag scrolls it.
  await row(0).click();
  for (let i = 0; i < 4; i++) await page.keyboard.press("Shift+PageDown");
  for (let i = 0; i < 9; i++) await page.keyboard.press("Shift+ArrowDown");
  await expect(page.locator("[data-zuno=playlist-item-row][aria-selected=true]")).not.toHaveCount(0);
  await table.evaluate((box) => box.scrollTo({ top: 0 }));
  await table.evaluate((box) => box.scrollIntoView({ block: "start" }));
  await expect(row(3)).toHaveAttribute("aria-selected", "true");
  const start = (await row(3).boundingBox())!;
  const shown = (await table.boundingBox())!;
  const viewport = page.viewportSize()!;
  // From the lifted row's middle to just above the table's lower edge (or the window's).
  const span = Math.min(shown.y + shown.height, viewport.height) - (start.y + start.height / 2) - 4;
  const watch = page.evaluate(
    () =>
      new Promise<{ gaps: number[]; longTasks: number[] }>((resolve) => {
        const longTasks: number[] = [];
        const observer = new PerformanceObserver((list) => list.getEntries().forEach((entry) => longTasks.push(entry.duration)));
        observer.observe({ type: "longtask" });
        const gaps: number[] = [];
        let last = performance.now();
        const end = last + 5_000;
        const step = () => {
          const now = performance.now();
          gaps.push(now - last);
          last = now;
          if (now >= end) {
            observer.disconnect();
            return resolve({ gaps: gaps.slice(1), longTasks });
          }
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
  );
  await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2);
  await page.mouse.down();
  await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2 + 10, { steps: 5 });
  await expect(page.locator("[data-zuno=drag-overlay]")).toBeVisible();
  const began = Date.now();
  for (let i = 0; Date.now() - began < 4_800; i++) {
    const y = start.y + start.height / 2 + (Math.abs((i % 80) - 40) * span) / 40;
    await page.mouse.move(start.x + start.width / 2, y, { steps: 2 });
  }
  const drag = await watch;
  await page.keyboard.press("Escape");
  await page.mouse.up();
  await expect(page.locator("[data-zuno=drag-overlay]")).toHaveCount(0);

  // Alt+Down on row k, twenty times: from the key to the frame that draws the item at k + 1.
  const moves: number[] = [];
  for (let k = 100; k < 120; k++) {
    await table.evaluate((box, index) => box.scrollTo({ top: Math.max(0, (index - 3) * 52) }), k);
    await row(k).click();
    const itemId = await row(k).getAttribute("data-item-id");
    const timing = await page.evaluate(
      ([index, item]) =>
        new Promise<number>((resolve) => {
          const box = document.querySelector<HTMLElement>("[data-zuno=playlist-items]")!;
          const begin = performance.now();
          box.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowDown", altKey: true, bubbles: true, cancelable: true }));
          const check = () => {
            const moved = document.querySelector(`[data-zuno=playlist-item-row][data-index="${index + 1}"]`);
            if (moved?.getAttribute("data-item-id") === item) return resolve(performance.now() - begin);
            requestAnimationFrame(check);
          };
          requestAnimationFrame(check);
        }),
      [k, itemId] as const,
    );
    moves.push(timing);
  }
  const moveCalls = (await fake.argsOf("playlist_move_items")).length;

  console.log(`playlist page scrolling: ${figures(scrolling)}`);
  console.log(`playlist page dragging 50 rows: ${figures(drag.gaps)}; tasks over 50 ms: ${drag.longTasks.filter((ms) => ms > 50).length} (longest ${Math.max(0, ...drag.longTasks).toFixed(0)} ms)`);
  console.log(`playlist page Alt+Down to the moved row drawn: ${figures(moves, "moves")} over ${moveCalls} move commands (the fake core answers at once)`);
  expect(moves).toHaveLength(20);
});
