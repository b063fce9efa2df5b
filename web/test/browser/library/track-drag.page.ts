// Dragging track rows with the drag-and-drop layer in Chromium, on the gallery's table of 30,000
// generated rows beside a target that takes tracks (three edges) and one that takes only
// playlists. Pointer drags go through Playwright's mouse, keyboard drags through the table.
import type { Page } from "@playwright/test";

import { expect, test } from "../fixtures";

const table = (page: Page) => page.locator('[data-zuno="track-table"]');
const row = (page: Page, index: number) => page.locator(`[data-zuno="track-row"][data-index="${index}"]`);
const chip = (page: Page) => page.locator('[data-zuno="drag-overlay"]');
const tracksTarget = (page: Page) => page.locator("#tracks-target");
const playlistTarget = (page: Page) => page.locator("#playlist-target");
const dragStateText = (page: Page) => page.locator("#drag-state");

interface Drop {
  target: string;
  payload: { kind: string; ids?: number[] };
  edge: string | null;
  at: number;
}
const drops = (page: Page) => page.evaluate(() => (window as unknown as { __zunoDrops: Drop[] }).__zunoDrops);
const announcements = (page: Page) => page.evaluate(() => (window as unknown as { __zunoAnnouncements: string[] }).__zunoAnnouncements);

async function open(page: Page, gallery: string, query = "") {
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.goto(`${gallery}/ui/dnd${query}`);
  await expect(row(page, 0)).toBeVisible();
}

async function centreOf(page: Page, locator: ReturnType<Page["locator"]>) {
  const box = (await locator.boundingBox())!;
  void page;
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/** Presses the row's title cell and moves the pointer by `dy` in single-pixel steps. */
async function pressAndMove(page: Page, index: number, dy: number) {
  const start = await centreOf(page, row(page, index).locator('[role="gridcell"]').nth(1));
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(start.x, start.y + dy, { steps: Math.max(1, Math.abs(dy)) });
  return start;
}

async function moveTo(page: Page, point: { x: number; y: number }) {
  await page.mouse.move(point.x, point.y, { steps: 8 });
}

test.describe("pointer drags", () => {
  test("a press that moves 5 px is a click; 7 px lifts the selection of three with its chip", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery);
    await pressAndMove(page, 3, 5);
    await page.mouse.up();
    await expect(row(page, 3)).toHaveAttribute("aria-selected", "true");
    await expect(chip(page)).toHaveCount(0);
    await expect(dragStateText(page)).toHaveText("idle");

    await row(page, 2).click();
    await row(page, 4).click({ modifiers: ["Shift"] });
    await expect(page.locator("#selected-count")).toHaveText("3");
    await pressAndMove(page, 3, 7);
    await expect(chip(page)).toBeVisible();
    await expect(chip(page)).toHaveAttribute("data-kind", "tracks");
    await expect(chip(page).locator('[data-zuno-part="label"]')).toHaveText("3 tracks");
    await expect(chip(page)).toHaveAttribute("aria-hidden", "true");
    await expect(row(page, 3)).toHaveAttribute("data-dragging", "true");
    await expect(row(page, 2)).not.toHaveAttribute("data-dragging");
    await expect(dragStateText(page)).toHaveText("dragging");
    await page.mouse.up();
    await expect(chip(page)).toHaveCount(0);
    await expect(dragStateText(page)).toHaveText("idle");
    // Released where it was pressed: nowhere that takes it, so the selection stays as it was.
    await expect(page.locator("#selected-count")).toHaveText("3");
  });

  test("a right-button press that moves never starts a drag", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery);
    const start = await centreOf(page, row(page, 5));
    await page.mouse.move(start.x, start.y);
    await page.mouse.down({ button: "right" });
    await page.mouse.move(start.x + 40, start.y + 40, { steps: 10 });
    await expect(chip(page)).toHaveCount(0);
    await expect(dragStateText(page)).toHaveText("idle");
    await page.mouse.up({ button: "right" });
  });

  test("over the playlist-only target nothing highlights and a drop there calls nothing", async ({ page, fake, gallery }) => {
    await open(page, gallery);
    await pressAndMove(page, 3, 10);
    await moveTo(page, await centreOf(page, playlistTarget(page)));
    await expect(chip(page)).toBeVisible();
    await expect(playlistTarget(page)).not.toHaveAttribute("data-over");
    await page.mouse.up();
    await expect(dragStateText(page)).toHaveText("idle");
    expect(await drops(page)).toEqual([]);
    expect(await fake.argsOf("tracks_ids")).toEqual([]);
    await expect.poll(async () => (await announcements(page)).at(-1)).toBe("Dropped 1 track outside any drop target. Nothing changed.");
  });

  test("7,000 selected rows dropped on the tracks target: 5,000 ids from one tracks_ids call made at the drop", async ({ page, fake, gallery }) => {
    await open(page, gallery);
    await row(page, 0).click();
    await table(page).evaluate((box) => (box.scrollTop = 6_999 * 52 - 300));
    await row(page, 6_999).click({ modifiers: ["Shift"] });
    await expect(page.locator("#selected-count")).toHaveText("7000");
    await pressAndMove(page, 6_999, 10);
    const over = await centreOf(page, tracksTarget(page));
    await moveTo(page, over);
    await expect(tracksTarget(page)).toHaveAttribute("data-over", "true");
    await expect(tracksTarget(page)).toHaveAttribute("data-edge", "into");
    await moveTo(page, { x: over.x, y: over.y - 35 });
    await expect(tracksTarget(page)).toHaveAttribute("data-edge", "before");
    await moveTo(page, over);
    await expect(chip(page).locator('[data-zuno-part="label"]')).toHaveText("7,000 tracks");
    // Nothing is fetched while the drag moves.
    expect(await fake.argsOf("tracks_ids")).toEqual([]);
    await page.mouse.up();
    await expect.poll(async () => (await drops(page)).length).toBe(1);
    const [drop] = await drops(page);
    const ids = drop!.payload.ids!;
    expect([drop!.target, drop!.edge, ids.length, ids[0], ids.at(-1)]).toEqual(["tracks-target", "into", 5_000, 1, 5_000]);
    const calls = await fake.argsOf("tracks_ids");
    expect(calls).toEqual([expect.objectContaining({ args: expect.objectContaining({ offset: 0, limit: 5_000 }) })]);
    await expect(dragStateText(page)).toHaveText("idle");
    await expect.poll(async () => (await announcements(page)).at(-1)).toBe("Dropped 7,000 tracks on the tracks place.");
  });

  test("a drop the target refuses shows the drop's failure toast, and the drag is over", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery, "?fail=1");
    await pressAndMove(page, 1, 10);
    await moveTo(page, await centreOf(page, tracksTarget(page)));
    await expect(tracksTarget(page)).toHaveAttribute("data-over", "true");
    await page.mouse.up();
    await expect(page.getByText("Couldn't finish the drop.")).toBeVisible();
    await expect(dragStateText(page)).toHaveText("idle");
    expect((await drops(page)).map((d) => d.payload.ids)).toEqual([[2]]);
  });

  test("a drag that auto-scrolls the table until its row unmounts still drops that row's track", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery);
    const start = await pressAndMove(page, 2, 10);
    const box = (await table(page).boundingBox())!;
    await moveTo(page, { x: start.x, y: box.y + box.height - 4 });
    await expect(row(page, 2)).toHaveCount(0, { timeout: 15_000 });
    await moveTo(page, await centreOf(page, tracksTarget(page)));
    await expect(tracksTarget(page)).toHaveAttribute("data-over", "true");
    await page.mouse.up();
    await expect.poll(async () => (await drops(page)).map((d) => d.payload.ids)).toEqual([[3]]);
  });
});

test.describe("keyboard drags", () => {
  test("Alt+Enter lifts the active row; Down reaches the target, Right picks after; Escape cancels; the table keeps its row", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery);
    await row(page, 4).click();
    const activeRow = await table(page).getAttribute("aria-activedescendant");
    await table(page).focus();
    await page.keyboard.press("Alt+Enter");
    await expect(dragStateText(page)).toHaveText("dragging");
    await expect(chip(page).locator('[data-zuno-part="label"]')).toHaveText("1 track");
    await expect(row(page, 4)).toHaveAttribute("data-dragging", "true");
    await expect.poll(() => announcements(page)).toContain(
      "Picked up 1 track. Up and Down choose a place, Left and Right choose before or after, Enter drops, Escape cancels.",
    );
    await page.keyboard.press("ArrowDown");
    await expect(tracksTarget(page)).toHaveAttribute("data-over", "true");
    await expect(tracksTarget(page)).toHaveAttribute("data-edge", "into");
    await expect.poll(async () => (await announcements(page)).at(-1)).toBe("1 track is over the tracks place.");
    await page.keyboard.press("ArrowRight");
    await expect(tracksTarget(page)).toHaveAttribute("data-edge", "after");
    // The list leaves its keys to the drag: its active row does not move.
    await expect(table(page)).toHaveAttribute("aria-activedescendant", activeRow!);
    await page.keyboard.press("Escape");
    await expect(dragStateText(page)).toHaveText("idle");
    await expect.poll(async () => (await announcements(page)).at(-1)).toBe("Cancelled. 1 track stays where it was.");
    expect(await drops(page)).toEqual([]);
    await expect(table(page)).toHaveAttribute("aria-activedescendant", activeRow!);
    await expect(row(page, 4)).toHaveAttribute("aria-selected", "true");
  });

  test("from a row below the target Up reaches it, and Enter drops there with the chosen edge", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery);
    await row(page, 8).click();
    await table(page).focus();
    await page.keyboard.press("Alt+Enter");
    await expect(dragStateText(page)).toHaveText("dragging");
    // Nothing lies below: Down keeps the drag where it is, over nothing.
    await page.keyboard.press("ArrowDown");
    await expect(tracksTarget(page)).not.toHaveAttribute("data-over");
    await page.keyboard.press("ArrowUp");
    await expect(tracksTarget(page)).toHaveAttribute("data-over", "true");
    await page.keyboard.press("ArrowLeft");
    await expect(tracksTarget(page)).toHaveAttribute("data-edge", "before");
    await page.keyboard.press("Enter");
    await expect.poll(async () => (await drops(page)).map((d) => [d.payload.ids, d.edge])).toEqual([[[9], "before"]]);
    await expect(dragStateText(page)).toHaveText("idle");
  });

  test("Alt+Enter on a button inside a row starts nothing", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery);
    await row(page, 4).click();
    const button = row(page, 4).locator("button").last();
    await button.focus();
    await expect(button).toBeFocused();
    await page.keyboard.press("Alt+Enter");
    await expect(chip(page)).toHaveCount(0);
    await expect(dragStateText(page)).toHaveText("idle");
    expect(await announcements(page)).toEqual([]);
  });
});
