// The queue screen and the side panel's queue on the product page, against the fake core's queue
// model: selection and removal with undo, clearing and shuffling, reordering by pointer and by
// keyboard, a refused move, the scroll to the current entry, the panel beside the screen, and
// "Save as playlist".
import type { Page } from "@playwright/test";

import type { FakeCore } from "../../fake-core/fake-core";
import { expect, test, type FakeCoreControl } from "../fixtures";

const screen = (page: Page) => page.locator("[data-zuno=queue]");
const list = (page: Page) => screen(page).getByRole("listbox", { name: "Queue, full view" });
const panel = (page: Page) => page.locator("[data-zuno=queue-panel]");
const row = (page: Page, entryId: string) => list(page).locator(`[data-zuno=queue-row][data-entry-id="${entryId}"]`);
const toast = (page: Page, text: string) => page.locator("[data-zuno=toast]").filter({ hasText: text });
const selectionBar = (page: Page) => screen(page).locator("[data-zuno=queue-selection]");

/** Gives the fake core a queue of `length` entries ("e1" … for tracks 1 …), `current` the index
 * of the current one. */
async function seed(page: Page, length: number, current: number, nextUp = 0) {
  await page.addInitScript(
    ([n, c, flagged]) => {
      const core = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core;
      core.state.trackLibrary.count = Math.max(n, 1);
      core.seedQueue(
        Array.from({ length: n }, (_, i) => i + 1),
        c,
        { kind: "album", id: 1, label: "Night Transit" },
      );
      // The first `flagged` entries after the current one were added with "play next".
      core.state.queueState.entries = core.state.queueState.entries.map((entry, i) => (i > c && i <= c + flagged ? { ...entry, nextUp: true } : entry));
    },
    [length, current, nextUp] as const,
  );
}

/** Opens `/queue` over a queue seeded as `seed` does. */
async function open(page: Page, product: string, length: number, current: number, nextUp = 0) {
  await seed(page, length, current, nextUp);
  await page.goto(`${product}/queue`);
  await expect(screen(page)).toBeVisible({ timeout: 15_000 });
  if (length > 0) await expect(list(page).locator("[data-zuno=queue-row]").first()).toBeVisible();
}

const coreOrder = (page: Page) =>
  page.evaluate(() => (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state.queueState.entries.map((entry) => entry.entryId));

async function commandsSince(fake: FakeCoreControl, from: number) {
  return (await fake.calls()).slice(from).filter((call) => !["tracks_by_ids", "get_audio_state", "log_ui_message"].includes(call.command));
}

test.describe("selection and removal", () => {
  test("with only the current entry selected, the bar's Remove is disabled", async ({ page, fake, product }) => {
    void fake;
    await open(page, product, 5, 1);
    await row(page, "e2").click();
    await expect(selectionBar(page)).toContainText("1 selected");
    await expect(selectionBar(page).getByRole("button", { name: "Remove" })).toBeDisabled();
    await row(page, "e4").click({ modifiers: ["Control"] });
    await expect(selectionBar(page)).toContainText("2 selected");
    await expect(selectionBar(page).getByRole("button", { name: "Remove" })).toBeEnabled();
    await page.keyboard.press("Escape");
    await expect(selectionBar(page)).toHaveCount(0);
  });

  test("Delete on three selected sends one removal and focuses the next row left; Undo puts them back", async ({ page, fake, product }) => {
    await open(page, product, 10, 0);
    await row(page, "e3").click();
    await row(page, "e5").click({ modifiers: ["Shift"] });
    await expect(selectionBar(page)).toContainText("3 selected");
    await page.keyboard.press("Delete");
    await expect(toast(page, "Removed 3 tracks from the queue")).toBeVisible();
    expect(await fake.argsOf("remove_from_queue")).toEqual([{ entryIds: ["e3", "e4", "e5"] }]);
    await expect(row(page, "e6")).toBeFocused();
    await expect(list(page).locator("[data-zuno=queue-row]")).toHaveCount(7);
    const before = (await fake.calls()).length;
    await toast(page, "Removed 3").getByRole("button", { name: "Undo" }).click();
    await expect.poll(async () => (await commandsSince(fake, before)).map((call) => call.command)).toEqual([
      "add_to_queue",
      "get_queue_state",
      "move_in_queue",
      "move_in_queue",
      "move_in_queue",
    ]);
    const moves = (await commandsSince(fake, before)).filter((call) => call.command === "move_in_queue").map((call) => call.args.toIndex);
    expect(moves).toEqual([2, 3, 4]);
    expect(await coreOrder(page)).toEqual(["e1", "e2", "e11", "e12", "e13", "e6", "e7", "e8", "e9", "e10"]);
    await expect(list(page).locator("[data-zuno=queue-row]")).toHaveCount(10);
  });

  test("the remove button of a row removes that row, and the menu offers what fits the row", async ({ page, fake, product }) => {
    await open(page, product, 4, 1);
    await row(page, "e3").hover();
    await row(page, "e3").getByRole("button", { name: "Remove Track 3 from the queue" }).click();
    await expect.poll(() => fake.argsOf("remove_from_queue")).toEqual([{ entryIds: ["e3"] }]);
    await row(page, "e2").click({ button: "right" });
    const menu = page.getByRole("menu");
    await expect(menu.getByRole("menuitem")).toHaveText(["Play now", "Show details"]);
    await page.keyboard.press("Escape");
    await row(page, "e4").focus();
    await page.keyboard.press("Shift+F10");
    await expect(menu.getByRole("menuitem")).toHaveText(["Play now", "Play next", "Show details", "Remove from the queue"]);
  });
});

test.describe("clearing and shuffling", () => {
  test("with one upcoming entry Clear works and Shuffle is disabled; with none both are", async ({ page, fake, product }) => {
    void fake;
    await open(page, product, 3, 1);
    const toolbar = screen(page).locator("[data-zuno=queue-toolbar]");
    await expect(toolbar.getByRole("button", { name: "Shuffle up next" })).toBeDisabled();
    await toolbar.getByRole("button", { name: "Clear up next" }).click();
    await expect(toast(page, "Cleared 1 track from up next")).toBeVisible();
    await expect(toolbar.getByRole("button", { name: "Clear up next" })).toBeDisabled();
    await expect(toolbar.getByRole("button", { name: "Shuffle up next" })).toBeDisabled();
    await expect(toolbar.locator("[data-zuno-part=source]")).toHaveText("Playing from Night Transit");
  });

  test("Undo of a clear re-adds the next-up entries with next and the rest with end", async ({ page, fake, product }) => {
    await open(page, product, 6, 0, 2);
    await expect(list(page).locator("[data-zuno-part=section-header]")).toHaveText(["Now playing", "Next up · 2", "Up next · 3"]);
    await screen(page).getByRole("button", { name: "Clear up next" }).click();
    await toast(page, "Cleared 5 tracks").getByRole("button", { name: "Undo" }).click();
    await expect.poll(() => fake.argsOf("add_to_queue")).toEqual([
      { trackIds: [2, 3], position: "next", source: { kind: "tracks", id: null, label: "" } },
      { trackIds: [4, 5, 6], position: "end", source: { kind: "tracks", id: null, label: "" } },
    ]);
    await expect(list(page).locator("[data-zuno-part=section-header]")).toHaveText(["Now playing", "Next up · 2", "Up next · 3"]);
  });
});

test.describe("reordering", () => {
  test("a pointer drag of entry 6 onto entry 3 sends move_in_queue with toIndex 3", async ({ page, fake, product }) => {
    await open(page, product, 10, 0);
    const from = (await row(page, "e7").boundingBox())!;
    const to = (await row(page, "e4").boundingBox())!;
    await page.mouse.move(from.x + 40, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(from.x + 40, from.y + from.height / 2 - 10, { steps: 5 });
    await page.mouse.move(to.x + 40, to.y + to.height / 2, { steps: 10 });
    await expect(row(page, "e4")).toHaveAttribute("data-drop-over", "true");
    await page.mouse.up();
    await expect.poll(() => fake.argsOf("move_in_queue")).toEqual([{ entryId: "e7", toIndex: 3 }]);
    await expect.poll(() => coreOrder(page)).toEqual(["e1", "e2", "e3", "e7", "e4", "e5", "e6", "e8", "e9", "e10"]);
  });

  test("a keyboard drag (Alt+Enter, Up, Enter) moves too, and the lifted list leaves its keys to the drag", async ({ page, fake, product }) => {
    await open(page, product, 10, 0);
    await row(page, "e7").click();
    await page.keyboard.press("Alt+Enter");
    await expect(page.locator("[data-zuno=drag-overlay]")).toBeVisible();
    // The list leaves ArrowDown to the drag: the active row stays entry 6; Escape cancels.
    await page.keyboard.press("ArrowDown");
    await expect(row(page, "e7")).toHaveAttribute("tabindex", "0");
    await expect(row(page, "e8")).toHaveAttribute("tabindex", "-1");
    await page.keyboard.press("Escape");
    await expect(page.locator("[data-zuno=drag-overlay]")).toHaveCount(0);
    expect(await fake.argsOf("move_in_queue")).toEqual([]);
    await row(page, "e7").focus();
    await page.keyboard.press("Alt+Enter");
    await expect(page.locator("[data-zuno=drag-overlay]")).toBeVisible();
    // Up steps the drag from row to row (the layer counts from the chip's centre, so the first
    // steps may stay on the lifted row): read where it is, and step again until it is over entry 3.
    const overRow = () => list(page).locator("[data-drop-over=true]").getAttribute("data-entry-id", { timeout: 100 }).catch(() => null);
    await expect
      .poll(
        async () => {
          const over = await overRow();
          if (over !== "e4") await page.keyboard.press("ArrowUp");
          return over;
        },
        { intervals: [250], timeout: 10_000 },
      )
      .toBe("e4");
    await page.keyboard.press("Enter");
    await expect.poll(() => fake.argsOf("move_in_queue")).toEqual([{ entryId: "e7", toIndex: 3 }]);
  });

  test("Alt+Up moves the focused entry and announces where; Alt+Up on the first upcoming entry does nothing", async ({ page, fake, product }) => {
    await open(page, product, 6, 2);
    await row(page, "e5").click();
    await page.keyboard.press("Alt+ArrowUp");
    await expect(screen(page).locator("[data-zuno=queue-list] [aria-live=polite]")).toHaveText("Moved to position 4 of 6");
    await expect(row(page, "e5")).toBeFocused();
    await page.keyboard.press("Alt+ArrowUp");
    await page.keyboard.press("Alt+ArrowDown");
    await expect.poll(() => fake.argsOf("move_in_queue")).toEqual([
      { entryId: "e5", toIndex: 3 },
      { entryId: "e5", toIndex: 4 },
    ]);
  });

  test('a refused move shows "That position is not in the queue." and leaves the list', async ({ page, fake, product }) => {
    await open(page, product, 6, 0);
    await fake.reject("move_in_queue", { code: "QUEUE_INDEX_OUT_OF_RANGE", message: "Invalid track position in the queue", severity: "warning" });
    await row(page, "e4").click();
    await page.keyboard.press("Alt+ArrowDown");
    await expect(toast(page, "That position is not in the queue.")).toHaveCount(1);
    const shown = await list(page).locator("[data-zuno=queue-row]").evaluateAll((rows) => rows.map((r) => r.getAttribute("data-entry-id")));
    expect(shown).toEqual(["e1", "e2", "e3", "e4", "e5", "e6"]);
  });
});

test.describe("scrolling to the current entry", () => {
  const box = (page: Page) => list(page);
  const scrollTop = (page: Page) => box(page).evaluate((element) => element.scrollTop);
  const headerTop = (page: Page) =>
    page.evaluate(() => {
      const listBox = document.querySelector('[data-zuno=queue] [role=listbox]')!;
      const header = listBox.querySelector('[data-zuno-part=section-header][data-section=current]');
      return header ? header.getBoundingClientRect().top - listBox.getBoundingClientRect().top : null;
    });

  test("a track change brings Now playing to the top, unless the list was scrolled away from it", async ({ page, fake, product }) => {
    await open(page, product, 200, 50);
    await screen(page).getByRole("button", { name: "History · 50" }).click();
    // History opens above the current entry, which stays where it was.
    await expect.poll(() => headerTop(page)).toBe(0);
    await expect(list(page).locator('[data-section=history]').first()).toBeAttached();
    // Playing the next entry while the current one is in view follows it.
    await page.evaluate(() => (window as unknown as { __ZUNO_IPC__: { invoke(c: string, a: object): Promise<unknown> } }).__ZUNO_IPC__.invoke("jump_to_queue_entry", { entryId: "e52" }));
    await expect(screen(page).getByRole("button", { name: "History · 51" })).toBeVisible();
    await expect.poll(() => headerTop(page)).toBe(0);
    // Scrolled far away, a track change leaves the list where the user put it.
    await box(page).evaluate((element) => (element.scrollTop = element.scrollHeight));
    const away = await scrollTop(page);
    await page.evaluate(() => (window as unknown as { __ZUNO_IPC__: { invoke(c: string, a: object): Promise<unknown> } }).__ZUNO_IPC__.invoke("jump_to_queue_entry", { entryId: "e53" }));
    await expect(screen(page).getByRole("button", { name: "History · 52" })).toBeVisible();
    await expect(row(page, "e53")).toHaveCount(0);
    expect(await scrollTop(page)).toBe(away);
    void fake;
  });
});

test.describe("a long queue", () => {
  /** The drawn rows and headers of the full view as plain trees (tag, sorted attributes, the
   * texts and children), in the order they are drawn. */
  const drawnRows = (page: Page) =>
    list(page).evaluate((box) => {
      const tree = (element: Element): unknown => {
        const children: unknown[] = [];
        let text = "";
        for (const child of element.childNodes) {
          if (child instanceof Element) {
            if (text !== "") children.push(text);
            text = "";
            children.push(tree(child));
          } else text += child.textContent ?? "";
        }
        if (text !== "") children.push(text);
        return { tag: element.tagName, attributes: [...element.attributes].map((a) => `${a.name}=${a.value}`).sort(), children };
      };
      return [...box.querySelectorAll("[data-zuno=queue-row], [data-zuno-part=section-header]")].map(tree);
    });
  const allReady = (page: Page) => expect(list(page).locator("[data-zuno=queue-row]:not([data-track-state=ready])")).toHaveCount(0);
  /** Scrolls the full view to `top` in steps of `step` pixels, one a frame. */
  const scrollInSteps = (page: Page, top: number, step: number) =>
    list(page).evaluate(
      (box, [to, by]) =>
        new Promise<void>((resolve) => {
          const next = () => {
            const at = Math.min(to, box.scrollTop + by);
            box.scrollTop = at;
            if (at >= to) resolve();
            else requestAnimationFrame(next);
          };
          requestAnimationFrame(next);
        }),
      [top, step] as const,
    );

  test("rows scrolled to are drawn as a fresh draw there draws them, and the focus stays with its entry", async ({ page, fake, product }) => {
    void fake;
    test.setTimeout(60_000);
    await open(page, product, 3000, 0);
    // Focused, and not selected (a selection would show the selection bar and shorten the list).
    await row(page, "e3").click();
    await row(page, "e3").click({ modifiers: ["Control"] });
    await expect(row(page, "e3")).toBeFocused();
    await expect(row(page, "e3")).toHaveAttribute("aria-selected", "false");
    // Rows 600 on, reached 25 rows a frame: each row drawn there takes an element drawn before
    // for another entry.
    await scrollInSteps(page, 600 * 56, 1400);
    await expect(row(page, "e610")).toBeVisible();
    // Compared at rest: while it scrolls, the list draws fewer rows beyond its ends.
    await expect(list(page)).not.toHaveAttribute("data-scrolling");
    await allReady(page);
    // The element that held the focus shows another entry now: the focus did not go with it.
    expect(await page.evaluate(() => document.activeElement?.closest("[data-zuno=queue-row]")?.getAttribute("data-entry-id") ?? null)).toBeNull();
    const top = await list(page).evaluate((box) => box.scrollTop);
    const scrolled = await drawnRows(page);

    await page.reload();
    await expect(list(page).locator("[data-zuno=queue-row]").first()).toBeVisible({ timeout: 15_000 });
    await list(page).evaluate((box, to) => (box.scrollTop = to), top);
    await expect(row(page, "e610")).toBeVisible();
    await allReady(page);
    await expect.poll(() => drawnRows(page)).toEqual(scrolled);
  });

  test("a steady scroll draws its rows in the same elements: none built or torn down once it runs", async ({ page, fake, product }) => {
    void fake;
    await open(page, product, 3000, 0);
    await allReady(page);
    // 60 frames of a little more than 20 rows, so that row edges fall anywhere in the box (the
    // rows that fit in it change by one). From the fifth frame on (the scroll under way, its
    // fewer extra rows drawn) every row is drawn in an element drawn before: the elements seen
    // are no more than the most rows drawn at once.
    const { elements, most } = await list(page).evaluate(
      (box) =>
        new Promise<{ elements: number; most: number }>((resolve) => {
          const seen = new Set<Element>();
          let most = 0;
          let frame = 0;
          const step = () => {
            frame += 1;
            const rows = box.querySelectorAll("[data-zuno=queue-row]");
            if (frame >= 5) {
              rows.forEach((element) => seen.add(element));
              most = Math.max(most, rows.length);
            }
            if (frame > 60) return resolve({ elements: seen.size, most });
            box.scrollTop = frame * 1130;
            requestAnimationFrame(step);
          };
          requestAnimationFrame(step);
        }),
    );
    expect(elements).toBe(most);
  });

  test("a row's menu opens for the entry its element shows after a scroll, and closes when the element is handed on", async ({ page, fake, product }) => {
    void fake;
    await open(page, product, 3000, 0);
    // Every element drawn here showed other entries before: its menu must belong to e610.
    await scrollInSteps(page, 600 * 56, 1400);
    await expect(list(page)).not.toHaveAttribute("data-scrolling");
    await allReady(page);
    const element = row(page, "e610");
    await element.click({ button: "right" });
    const menu = page.getByRole("menu", { name: "Actions for Track 610" });
    await expect(menu).toBeVisible();
    await expect(menu.getByRole("menuitem")).toHaveText(["Play now", "Play next", "Show details", "Remove from the queue"]);
    // The element, handed to another entry by a scroll, takes no menu with it.
    const handle = await element.elementHandle();
    await list(page).evaluate((box) => (box.scrollTop += 40 * 56));
    await expect.poll(() => handle?.evaluate((node) => node.getAttribute("data-entry-id"))).not.toBe("e610");
    await expect(page.getByRole("menu")).toHaveCount(0);
  });

  test("a steady scroll finds its blocks come: after its first frames no row is drawn loading, and each row shows its own track", async ({ page, fake, product }) => {
    await open(page, product, 3000, 0);
    await allReady(page);
    // 60 frames of 20 rows from the top: blocks 0 to 19, each read before the rows reach it.
    const frames = await list(page).evaluate(
      (box) =>
        new Promise<{ loading: string[]; wrong: string[] }[]>((resolve) => {
          const seen: { loading: string[]; wrong: string[] }[] = [];
          const step = () => {
            const frame = { loading: [] as string[], wrong: [] as string[] };
            for (const element of box.querySelectorAll<HTMLElement>("[data-zuno=queue-row]")) {
              const entryId = element.dataset.entryId ?? "";
              if (element.dataset.trackState === "loading") frame.loading.push(entryId);
              else if (!element.querySelector("[data-zuno-part=title]")?.textContent?.endsWith(`Track ${entryId.slice(1)}`)) frame.wrong.push(entryId);
            }
            seen.push(frame);
            if (seen.length > 60) return resolve(seen);
            box.scrollTop = seen.length * 20 * 56;
            requestAnimationFrame(step);
          };
          requestAnimationFrame(step);
        }),
    );
    expect(frames.flatMap((frame) => frame.wrong)).toEqual([]);
    expect(frames.slice(3).flatMap((frame) => frame.loading), "rows drawn loading").toEqual([]);
    const asked = (await fake.argsOf("tracks_by_ids")).map((args) => (args.ids as number[]).join(","));
    expect(new Set(asked).size, "no block is asked for twice").toBe(asked.length);
    expect(asked).toContain(Array.from({ length: 64 }, (_, i) => 19 * 64 + i + 1).join(","));
  });

  test("tracks come in blocks of the drawn rows: loading, ready, gone and failed, and a scroll back asks nothing", async ({ page, fake, product }) => {
    await fake.beforeLoad("hold", "tracks_by_ids");
    await open(page, product, 700, 0);
    await expect(row(page, "e2")).toHaveAttribute("data-track-state", "loading");
    await fake.release("tracks_by_ids");
    await expect(row(page, "e2")).toHaveAttribute("data-track-state", "ready");
    await expect(row(page, "e2")).toContainText("Track 2");
    await allReady(page);

    const jump = (to: number) => list(page).evaluate((box, index) => (box.scrollTop = index * 56), to);
    await jump(300);
    await expect(row(page, "e305")).toHaveAttribute("data-track-state", "ready");
    await allReady(page);
    const asked = (await fake.argsOf("tracks_by_ids")).map((args) => args.ids as number[]);
    // The first block of the queue, whole, and no call near the core's limit of 500 ids.
    expect(asked).toContainEqual(Array.from({ length: 64 }, (_, i) => i + 1));
    for (const ids of asked) expect(ids.length).toBeLessThanOrEqual(64);
    await jump(0);
    await expect(row(page, "e2")).toHaveAttribute("data-track-state", "ready");
    await jump(300);
    await allReady(page);
    expect(await fake.argsOf("tracks_by_ids")).toHaveLength(asked.length);

    // Tracks the library no longer has, and a lookup that fails.
    await fake.reply("tracks_by_ids", []);
    await jump(450);
    await expect(row(page, "e455")).toHaveAttribute("data-track-state", "missing");
    await expect(row(page, "e455")).toContainText("No longer in the library");
    await fake.reject("tracks_by_ids", { code: "DB_QUERY_FAILED", message: "database operation failed (DB_QUERY_FAILED)", severity: "warning" });
    await jump(600);
    await expect(row(page, "e605")).toHaveAttribute("data-track-state", "error", { timeout: 15_000 });
    await expect(row(page, "e605")).toContainText("Could not load this track");
  });
});

test.describe("the side panel", () => {
  test('"Open the queue view" leads to /queue, and the panel and the screen share the selection', async ({ page, fake, product }) => {
    void fake;
    await open(page, product, 5, 0);
    await page.goto(`${product}/home`);
    await expect(panel(page).locator("[data-zuno=queue-row]").first()).toBeVisible({ timeout: 15_000 });
    await panel(page).locator('[data-zuno=queue-row][data-entry-id="e3"]').click();
    await panel(page).getByRole("button", { name: "Open the queue view" }).click();
    await expect(page).toHaveURL(/\/queue$/);
    await expect(row(page, "e3")).toHaveAttribute("aria-selected", "true");
    await expect(selectionBar(page)).toContainText("1 selected");
    await row(page, "e4").click({ modifiers: ["Control"] });
    await expect(panel(page).locator('[data-zuno=queue-row][data-entry-id="e4"]')).toHaveAttribute("aria-selected", "true");
  });

  test("a queue read before the panel's list has come shows no empty state, then its rows once the list comes", async ({ page, fake, product }) => {
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    await page.route(/\/assets\/queue-panel-parts-[^/]*\.js$/, async (route) => {
      await held;
      await route.continue();
    });
    await seed(page, 5, 1);
    await page.goto(`${product}/home`);
    await expect(panel(page)).toBeVisible({ timeout: 15_000 });
    await expect.poll(async () => (await fake.calls()).some((call) => call.command === "get_queue_state")).toBe(true);
    // The empty state goes once the entries are in the page.
    await expect(panel(page).getByText("Play a track and what comes next shows up here.")).toHaveCount(0);
    await expect(panel(page).locator("[data-zuno=queue-row]")).toHaveCount(0);
    release();
    await expect(panel(page).locator("[data-zuno=queue-row]").first()).toBeVisible();
    await expect(panel(page).locator('[data-zuno=queue-row][data-entry-id="e2"]')).toHaveAttribute("aria-current", "true");
    await expect(panel(page).getByRole("button", { name: "Open the queue view" })).toBeVisible();
  });

  test("an empty queue shows the empty state in the panel and on the screen", async ({ page, fake, product }) => {
    void fake;
    await open(page, product, 0, -1);
    await expect(screen(page).getByText("The queue is empty")).toBeVisible();
    await expect(panel(page).getByText("Play a track and what comes next shows up here.")).toBeVisible();
    await expect(screen(page).getByText("0 tracks in the queue.")).toBeVisible();
  });
});

test.describe("saving as a playlist", () => {
  test("opens the name dialog with the source's label, and saves every entry's track in queue order", async ({ page, fake, product }) => {
    await open(page, product, 8, 3);
    await screen(page).getByRole("button", { name: "Save as playlist" }).click();
    const dialog = page.locator("[data-zuno=playlist-name-dialog]");
    await expect(dialog).toContainText("New playlist");
    const name = dialog.locator("[data-zuno-part=field]");
    await expect(name).toHaveValue("Night Transit");
    await name.fill("Evening");
    await dialog.getByRole("button", { name: "Create" }).click();
    await expect(dialog).toHaveCount(0);
    expect(await fake.argsOf("playlist_create")).toEqual([{ name: "Evening", description: null, trackIds: [1, 2, 3, 4, 5, 6, 7, 8] }]);
    await expect(toast(page, 'Created "Evening" with 8 tracks')).toBeVisible();
  });

  test("a refused save keeps the dialog open; without a source the name starts empty", async ({ page, fake, product }) => {
    await page.addInitScript(() => {
      const core = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core;
      core.state.trackLibrary.count = 3;
      core.seedQueue([1, 2, 3], 0, null);
    });
    await page.goto(`${product}/queue`);
    await expect(list(page).locator("[data-zuno=queue-row]").first()).toBeVisible({ timeout: 15_000 });
    await fake.reject("playlist_create", { code: "PLAYLIST_LIMIT_REACHED", message: "too many", severity: "low", context: null });
    await screen(page).getByRole("button", { name: "Save as playlist" }).click();
    const dialog = page.locator("[data-zuno=playlist-name-dialog]");
    await expect(dialog.locator("[data-zuno-part=field]")).toHaveValue("");
    await dialog.locator("[data-zuno-part=field]").fill("Kept");
    await dialog.getByRole("button", { name: "Create" }).click();
    await expect.poll(() => fake.argsOf("playlist_create")).toHaveLength(1);
    await expect(page.locator("[data-zuno=toast]").first()).toBeVisible();
    await expect(dialog).toBeVisible();
    await expect(page.locator("[data-zuno=toast]").filter({ hasText: "Created" })).toHaveCount(0);
  });

  test("an empty queue offers no save: the screen shows its empty state", async ({ page, fake, product }) => {
    void fake;
    await open(page, product, 0, -1);
    await expect(screen(page)).toContainText("The queue is empty");
    await expect(screen(page).getByRole("button", { name: "Save as playlist" })).toHaveCount(0);
  });
});
