// Where a drag over a playlist's table lands: the row marked as the drop place is the row under
// the pointer, before and after the drag has scrolled the table (rows scrolled in take the
// elements of rows scrolled out), and the drop moves the lifted row to that place.
import type { Page } from "@playwright/test";

import { expect, test } from "../fixtures";
import { playlistScene } from "./playlist-scene";

const count = 400;
const table = (page: Page) => page.locator("[data-zuno=playlist-items]");
const row = (page: Page, index: number) => page.locator(`[data-zuno=playlist-item-row][data-index="${index}"]`);

/** The index of the row under the point, and the indexes of the rows marked as the drop place. */
const underAndMarked = (page: Page, x: number, y: number) =>
  page.evaluate(
    ([px, py]) => {
      const under = document
        .elementsFromPoint(px!, py!)
        .map((element) => element.closest<HTMLElement>("[data-zuno=playlist-item-row]"))
        .find((found) => found !== null);
      const marked = [...document.querySelectorAll<HTMLElement>("[data-zuno=playlist-item-row][data-drop-over]")].map((element) => Number(element.dataset.index));
      return { under: under ? Number(under.dataset.index) : null, marked };
    },
    [x, y] as const,
  );

const storedOrder = (page: Page) =>
  page.evaluate(() =>
    (window as unknown as { __ZUNO_FAKE__: { core: { state: { playlists: { list: { items: { trackId: number }[] }[] } } } } }).__ZUNO_FAKE__.core.state.playlists.list[0]!.items.map(
      (item) => item.trackId,
    ),
  );

test("the row marked under a drag is the row under the pointer, also after the drag scrolled the table, and the drop lands there", async ({ page, fake, product }) => {
  await playlistScene(page, { tracks: count, playlists: [{ name: "Long", trackIds: Array.from({ length: count }, (_, i) => i + 1) }] });
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.goto(`${product}/playlists/1`);
  await expect(row(page, 0)).toBeVisible({ timeout: 15_000 });
  // The table in view, as far as the page scrolls.
  await table(page).evaluate((box) => box.scrollIntoView({ block: "end" }));
  const box = (await table(page).boundingBox())!;
  const top = Math.max(box.y, 0) + 36;
  const bottom = Math.min(box.y + box.height, 1000);
  const x = box.x + box.width / 2;

  const lifted = (await row(page, 1).boundingBox())!;
  await page.mouse.move(x, lifted.y + lifted.height / 2);
  await page.mouse.down();
  await page.mouse.move(x, lifted.y + lifted.height / 2 + 10, { steps: 10 });
  await expect(page.locator("[data-zuno=drag-overlay]")).toBeVisible();

  // Rows met on the way down, before anything scrolls: each is marked while the pointer is on it.
  for (const index of [3, 4, 6]) {
    const target = (await row(page, index).boundingBox())!;
    const y = target.y + target.height / 2;
    await page.mouse.move(x, y, { steps: 4 });
    await expect.poll(() => underAndMarked(page, x, y)).toEqual({ under: index, marked: [index] });
  }

  // Held at the table's lower edge, the drag scrolls it well past the rows first drawn.
  await page.mouse.move(x, bottom - 4, { steps: 6 });
  await expect.poll(() => table(page).evaluate((element) => element.scrollTop), { timeout: 30_000 }).toBeGreaterThan(40 * 52);
  // Back in the middle: the row marked is the one under the pointer, wherever the scroll stopped.
  const middle = (top + bottom) / 2;
  await page.mouse.move(x, middle, { steps: 6 });
  let landed = { under: null as number | null, marked: [] as number[] };
  await expect
    .poll(async () => {
      // A pointer at rest still moves by a pixel now and then.
      await page.mouse.move(x, middle + 1);
      await page.mouse.move(x, middle);
      landed = await underAndMarked(page, x, middle);
      return landed.under !== null && landed.marked.length === 1 && landed.marked[0] === landed.under;
    })
    .toBe(true);
  const place = landed.under!;
  expect(place).toBeGreaterThan(40);

  await page.mouse.up();
  await expect(page.locator("[data-zuno=drag-overlay]")).toHaveCount(0);
  // The lifted row (track 2) goes before the row it was dropped on: one row above it left.
  await expect.poll(() => fake.argsOf("playlist_move_items")).toHaveLength(1);
  const [move] = (await fake.argsOf("playlist_move_items")) as { toIndex: number }[];
  expect(move!.toIndex).toBe(place - 1);
  const order = await storedOrder(page);
  expect(order.indexOf(2)).toBe(place - 1);
  expect([...order].sort((a, b) => a - b)).toEqual(Array.from({ length: count }, (_, i) => i + 1));
});
