import type { Locator, Page } from "@playwright/test";

import { expect, pauseClock, settledBox, test } from "../fixtures";

const open = async (page: Page, gallery: string, query = "") => {
  await page.goto(`${gallery}/library/tracks${query}`);
};
const table = (page: Page) => page.locator('[data-zuno="track-table"]');
const row = (page: Page, index: number) => page.locator(`[data-zuno="track-row"][data-index="${index}"]`);
/** Moves the paused clock a millisecond at a time until the element shows (the fake core answers a task later). */
const showsOnClock = (page: Page, locator: Locator) =>
  expect
    .poll(
      async () => {
        await page.clock.runFor(1);
        return locator.isVisible();
      },
      { timeout: 20_000 },
    )
    .toBe(true);
const selectedIndexes = (page: Page) =>
  page.locator('[data-zuno="track-row"][aria-selected="true"]').evaluateAll((rows) => rows.map((r) => Number(r.getAttribute("data-index"))));

test.describe("keys and selection", () => {
  test("an empty list: arrows, Home, End and Ctrl+A do nothing, and select-all is off", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?count=0");
    await table(page).focus();
    for (const key of ["ArrowDown", "ArrowUp", "Home", "End", "Control+a"]) await page.keyboard.press(key);
    await expect(page.locator("#selected-count")).toHaveText("0");
    await expect(table(page)).not.toHaveAttribute("aria-activedescendant");
    await expect(table(page)).toHaveAttribute("aria-rowcount", "1");
    await page.locator("#probe-select-all").click();
    await expect(page.locator("#select-all-enabled")).toHaveText("false");
    void fake;
  });

  test("Shift+ArrowDown three times from row 5 selects 5–8; a Ctrl-click on 6 leaves 5, 7 and 8", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery);
    await row(page, 5).click();
    for (let i = 0; i < 3; i++) await page.keyboard.press("Shift+ArrowDown");
    expect(await selectedIndexes(page)).toEqual([5, 6, 7, 8]);
    await row(page, 6).click({ modifiers: ["Control"] });
    expect(await selectedIndexes(page)).toEqual([5, 7, 8]);
    await expect(page.locator("#selected-count")).toHaveText("3");
    await expect(table(page).getByRole("status").filter({ hasText: "tracks selected" })).toHaveText("3 tracks selected");
  });

  test("Ctrl+A selects every row; Escape clears; Home and End move and scroll", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery);
    await row(page, 0).click();
    await page.keyboard.press("Control+a");
    await expect(page.locator("#selected-count")).toHaveText("30000");
    await page.keyboard.press("Escape");
    await expect(page.locator("#selected-count")).toHaveText("0");
    await page.keyboard.press("End");
    await expect(row(page, 29_999)).toHaveAttribute("aria-selected", "true");
    await expect(row(page, 29_999)).toHaveAttribute("aria-rowindex", "30001");
    await page.keyboard.press("Home");
    await expect(row(page, 0)).toHaveAttribute("aria-selected", "true");
  });
});

test.describe("playing from the list", () => {
  test("a double click inside a selection of three plays those three from the first", async ({ page, fake, gallery }) => {
    await open(page, gallery);
    await row(page, 2).click();
    await row(page, 4).click({ modifiers: ["Shift"] });
    await row(page, 3).dblclick();
    await expect.poll(() => fake.argsOf("play_queue")).toEqual([{ trackIds: [3, 4, 5], startIndex: 0, source: { kind: "tracks", id: null, label: "" } }]);
  });

  test("a double click outside the selection plays the list from that row", async ({ page, fake, gallery }) => {
    await open(page, gallery);
    await row(page, 2).click();
    await row(page, 4).click({ modifiers: ["Shift"] });
    await row(page, 7).dblclick();
    await expect.poll(async () => (await fake.argsOf("play_queue")).length).toBe(1);
    const [sent] = await fake.argsOf("play_queue");
    const ids = sent!.trackIds as number[];
    expect([ids.length, ids[0], ids.at(-1), sent!.startIndex]).toEqual([10_000, 1, 10_000, 7]);
  });

  test("double-clicking row 25,000 sends ids 23,000–29,999 with start 2,000", async ({ page, fake, gallery }) => {
    await open(page, gallery);
    await row(page, 0).click();
    await page.keyboard.press("End");
    await table(page).evaluate((box) => (box.scrollTop = 25_000 * 52 - 100));
    await row(page, 25_000).dblclick();
    await expect.poll(async () => (await fake.argsOf("tracks_ids")).length).toBe(1);
    expect(await fake.argsOf("tracks_ids")).toEqual([expect.objectContaining({ args: expect.objectContaining({ offset: 23_000, limit: 10_000 }) })]);
    await expect.poll(async () => (await fake.argsOf("play_queue")).length).toBe(1);
    const [sent] = await fake.argsOf("play_queue");
    const ids = sent!.trackIds as number[];
    expect([ids.length, ids[0], ids.at(-1), sent!.startIndex]).toEqual([7_000, 23_001, 30_000, 2_000]);
  });

  test("a card of the grid plays the list from that card", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?view=grid");
    await page.locator('button[data-index="3"]').click();
    await expect.poll(async () => (await fake.argsOf("play_queue")).map((c) => c.startIndex)).toEqual([3]);
  });
});

test("paging: only the pages that cover rendered rows, or lie just ahead of a scroll, are asked for, while scrolling and after End", async ({ page, fake, gallery }) => {
  await open(page, gallery, "?count=100000");
  await expect(row(page, 0)).toBeVisible();
  const pagesAsked = async () => (await fake.argsOf("tracks_page")).map((c) => (c.args as { offset: number }).offset / 200);
  await expect.poll(pagesAsked).toEqual([0]);
  const box = table(page);
  for (const top of [5_000, 12_000, 30_000]) {
    await box.evaluate((element, y) => (element.scrollTop = y), top);
    await expect(row(page, Math.floor(top / 52))).toBeVisible();
  }
  await row(page, Math.floor(30_000 / 52)).click();
  await page.keyboard.press("End");
  await expect(row(page, 99_999)).toBeVisible();
  const asked = await pagesAsked();
  // Each page asked for covers a row that was drawn at some point, or lies at most 400 rows past
  // a window drawn while scrolling down: page 0, the pages around the three scroll stops (the
  // drawn window with its overscan of 10 rows, and the read-ahead past it), and the last page.
  // End is a jump, so nothing is read ahead of it.
  const drawnPages = new Set([0, 1, 2, 3, 4, 499]);
  for (const top of [5_000, 12_000, 30_000]) {
    const first = Math.max(0, Math.floor(top / 52) - 12);
    const last = Math.floor((top + 600) / 52) + 12 + 400;
    for (let p = Math.floor(first / 200); p <= Math.floor(last / 200); p++) drawnPages.add(p);
  }
  expect(asked.every((p) => drawnPages.has(p)), `pages ${asked.join(",")}`).toBe(true);
  expect(new Set(asked).size, "no page is asked for twice").toBe(asked.length);
  expect(asked).toContain(499);
});

test("the first frame with rows draws two rows past the box, and the ten of the resting overscan follow", async ({ page, fake, gallery }) => {
  void fake;
  // The drawn rows' count in the first animation frame that shows a loaded row.
  await page.addInitScript(() => {
    const look = () => {
      const rows = document.querySelectorAll('[data-zuno="track-table"] [role="row"][data-index]');
      if (document.querySelector('[data-zuno="track-row"]')) (window as unknown as { firstFrameRows: number }).firstFrameRows = rows.length;
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await open(page, gallery);
  await expect(row(page, 0)).toBeVisible();
  const box = table(page);
  const drawn = () => box.locator('[role="row"][data-index]').count();
  // The rows that reach into the box are all in the first frame; the resting overscan adds eight more below them.
  const inBox = await box.evaluate((element) => {
    const bottom = element.getBoundingClientRect().bottom;
    return [...element.querySelectorAll('[role="row"][data-index]')].filter((one) => one.getBoundingClientRect().top < bottom).length;
  });
  const first = await page.evaluate(() => (window as unknown as { firstFrameRows: number }).firstFrameRows);
  expect(first).toBeGreaterThanOrEqual(inBox);
  await expect.poll(drawn).toBe(first + 8);
});

test.describe("sorting and query changes", () => {
  test("clicking Added sorts ascending, a second click descending, and aria-sort follows", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?columns=artist,added,duration");
    const header = (name: string) => page.getByRole("columnheader", { name });
    await expect(header("Artist")).toHaveAttribute("aria-sort", "ascending");
    await expect(header("Added")).toHaveAttribute("aria-sort", "none");
    await header("Added").getByRole("button").click();
    await expect(header("Added")).toHaveAttribute("aria-sort", "ascending");
    await expect(header("Artist")).toHaveAttribute("aria-sort", "none");
    await header("Added").getByRole("button").click();
    await expect(header("Added")).toHaveAttribute("aria-sort", "descending");
    await expect(row(page, 0)).toContainText("Track 30000");
    const sorts = (await fake.argsOf("tracks_page")).map((c) => {
      const args = c.args as { sort: string; dir: string };
      return `${args.sort} ${args.dir}`;
    });
    expect([...new Set(sorts)]).toEqual(["artist asc", "added asc", "added desc"]);
  });

  test("a change of the filter text clears the selection; a shrinking total clamps it", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery, "?shrinkTo=6");
    await row(page, 2).click();
    await row(page, 9).click({ modifiers: ["Shift"] });
    await expect(page.locator("#selected-count")).toHaveText("8");
    await page.locator("#shrink").click();
    await expect(table(page)).toHaveAttribute("aria-rowcount", "7");
    await expect(page.locator("#selected-count")).toHaveText("4");
    await page.locator("#filter").fill("Track");
    await expect(page.locator("#selected-count")).toHaveText("0");
    // The search box empties itself on Escape while it has text.
    await page.keyboard.press("Escape");
    await expect(page.locator("#filter")).toHaveValue("");
  });
});

test.describe("the context menu", () => {
  test("a right click inside the selection keeps it and lists the actions", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery);
    await row(page, 1).click();
    await row(page, 3).click({ modifiers: ["Shift"] });
    await row(page, 2).click({ button: "right" });
    expect(await selectedIndexes(page)).toEqual([1, 2, 3]);
    const menu = page.getByRole("menu", { name: "Track actions" });
    await expect(menu.getByRole("menuitem")).toHaveText(["Play", "Play next", "Add to queue", "Add to playlist…", "Like", "Remove from liked", "Labels…", "Edit metadata…", "Show details"]);
    await expect(menu.getByRole("menuitem", { name: "Show details" })).toBeDisabled();
    await page.keyboard.press("Escape");
    await row(page, 8).click({ button: "right" });
    expect(await selectedIndexes(page)).toEqual([8]);
    await expect(page.getByRole("menu").getByRole("menuitem", { name: "Show details" })).toBeEnabled();
  });

  for (const key of ["ContextMenu", "Shift+F10"]) {
    test(`${key} opens the menu at the active row`, async ({ page, fake, gallery }) => {
      void fake;
      await open(page, gallery);
      await row(page, 4).click();
      await page.keyboard.press(key);
      const rowBox = (await row(page, 4).boundingBox())!;
      const menuBox = await settledBox(page.getByRole("menu"));
      expect(Math.abs(menuBox.x - (rowBox.x + 16))).toBeLessThan(2);
      expect(Math.abs(menuBox.y - (rowBox.y + rowBox.height))).toBeLessThan(6);
    });
  }

  test("a single external track lists Add its folder first, with Edit metadata disabled", async ({ page, fake, gallery }) => {
    await fake.beforeLoad("reply", "external_add_folder", null);
    await open(page, gallery);
    await page.locator("#external-menu").click();
    const menu = page.getByRole("menu", { name: "external" });
    await expect(menu.getByRole("menuitem").nth(4)).toHaveText("Add its folder to the library");
    await expect(menu.getByRole("menuitem", { name: "Edit metadata…" })).toBeDisabled();
    await menu.getByRole("menuitem", { name: "Add its folder to the library" }).click();
    await expect(page.getByText("Folder added to the library.")).toBeVisible();
    expect(await fake.argsOf("external_add_folder")).toEqual([{ trackId: -5 }]);
  });
});

test.describe("rating and liking", () => {
  test("rating five selected tracks 3 stars sends one rating_set of 6 half stars and says so for 2,500 ms", async ({ page, fake, gallery }) => {
    await pauseClock(page);
    await open(page, gallery, "?ratings=1");
    await showsOnClock(page, row(page, 4));
    await row(page, 0).click();
    await row(page, 4).click({ modifiers: ["Shift"] });
    await row(page, 2).click({ button: "right" });
    await page.getByRole("menu").getByRole("menuitem", { name: "3 stars" }).click();
    const said = page.getByText("Rated 3 stars");
    await showsOnClock(page, said);
    expect(await fake.argsOf("rating_set")).toEqual([{ ids: [1, 2, 3, 4, 5], halfStars: 6 }]);
    // It came within the clock's last millisecond: still there 2,499 ms later, gone once its
    // 2,500 ms and its exit have run.
    await page.clock.runFor(2_498);
    await expect(said).toBeVisible();
    await expect(row(page, 3).locator('[data-zuno="rating-stars"]')).toHaveAttribute("data-rating", "6");
    await page.clock.runFor(222);
    await expect(said).toBeHidden();
  });

  test("L likes the selection inside the table", async ({ page, fake, gallery }) => {
    await open(page, gallery);
    await row(page, 0).click();
    await row(page, 1).click({ modifiers: ["Shift"] });
    await page.keyboard.press("l");
    await expect.poll(() => fake.argsOf("favorite_set")).toEqual([{ kind: "track", ids: [1, 2], liked: true }]);
  });

  test("L likes the playing track when nothing is selected", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?playing=3");
    await expect(page.locator("[data-zuno=player-bar]")).toBeVisible();
    await table(page).focus();
    await page.keyboard.press("l");
    await expect.poll(() => fake.argsOf("favorite_set")).toEqual([{ kind: "track", ids: [3], liked: true }]);
  });

  test("a failed like puts the hearts back in the table and in the player bar", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?playing=3");
    const hearts = page.locator('[data-zuno="track-row"][data-index="2"] [data-zuno="like-button"], [data-zuno="player-bar"] [data-zuno="like-button"]');
    await expect(hearts).toHaveCount(2);
    await fake.hold("favorite_set");
    await fake.reject("favorite_set", { code: "DB_FAVORITES_WRITE_FAILED", message: "disk full", severity: "high" });
    await row(page, 2).hover();
    await hearts.first().click();
    for (const heart of await hearts.all()) await expect(heart).toHaveAttribute("aria-pressed", "true");
    await fake.release("favorite_set");
    for (const heart of await hearts.all()) await expect(heart).toHaveAttribute("aria-pressed", "false");
    await expect(page.getByText("Couldn't save this like.")).toBeVisible();
  });

  test("a click at 45 % of an unrated track's stars sets 5 half stars; a second click clears with an Undo", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?ratings=1");
    const stars = row(page, 0).locator('[data-zuno="rating-stars"]');
    const box = (await stars.boundingBox())!;
    const at = { x: box.width * 0.45, y: box.height / 2 };
    await stars.click({ position: at });
    await expect(stars).toHaveAttribute("data-rating", "5");
    await expect.poll(() => fake.argsOf("rating_set")).toEqual([{ ids: [1], halfStars: 5 }]);
    expect(await selectedIndexes(page), "the stars' click does not reach the row").toEqual([]);
    await stars.click({ position: at });
    await expect(stars).not.toHaveAttribute("data-rating");
    await page.getByRole("button", { name: "Undo" }).click();
    await expect(stars).toHaveAttribute("data-rating", "5");
    expect((await fake.argsOf("rating_set")).map((c) => c.halfStars)).toEqual([5, 0, 5]);
  });
});

test("column visibility follows the list's own width (36, 42 and 48 rem), not the window's", async ({ page, fake, gallery }) => {
  void fake;
  await page.setViewportSize({ width: 1400, height: 900 });
  const shown = async (width: number) => {
    await open(page, gallery, `?width=${width}&columns=artist,album,year,genre,added,duration`);
    await expect(row(page, 0)).toBeVisible();
    return page.getByRole("columnheader").evaluateAll((cells) => cells.filter((c) => (c as HTMLElement).offsetParent !== null).map((c) => c.textContent));
  };
  expect(await shown(35)).toEqual(["#", "Title", "Artist", "Liked", "Duration"]);
  expect(await shown(38)).toEqual(["#", "Title", "Artist", "Album", "Liked", "Duration"]);
  expect(await shown(44)).toEqual(["#", "Title", "Artist", "Album", "Year", "Liked", "Duration"]);
  expect(await shown(50)).toEqual(["#", "Title", "Artist", "Album", "Year", "Genre", "Added", "Liked", "Duration"]);
});

test.describe("rows while their pages load", () => {
  const busyRows = '[data-zuno="track-table"] [role="row"][aria-busy="true"]';

  test("a loading row holds still while the table scrolls, pulses once it rests, and becomes its track in the same element", async ({ page, fake, gallery }) => {
    await open(page, gallery);
    await expect(row(page, 0)).toBeVisible();
    await fake.hold("tracks_page");

    // A scroll of a few rows a frame into pages nobody has asked for yet: at every frame the box
    // says it scrolls, no loading row runs an animation.
    const frames = await table(page).evaluate(
      (box, selector) =>
        new Promise<{ scrolling: boolean; busy: number; running: number }[]>((resolve) => {
          const seen: { scrolling: boolean; busy: number; running: number }[] = [];
          const start = 10_000 * 52;
          const step = () => {
            const busy = [...box.querySelectorAll(selector)];
            seen.push({ scrolling: box.hasAttribute("data-scrolling"), busy: busy.length, running: busy.flatMap((r) => r.getAnimations()).length });
            if (seen.length === 12) return resolve(seen.slice(2));
            box.scrollTop = start + seen.length * 3 * 52;
            requestAnimationFrame(step);
          };
          box.scrollTop = start;
          requestAnimationFrame(step);
        }),
      busyRows,
    );
    const whileScrolling = frames.filter((frame) => frame.scrolling && frame.busy > 0);
    expect(whileScrolling.length).toBeGreaterThan(0);
    expect(whileScrolling.map((frame) => frame.running)).toEqual(whileScrolling.map(() => 0));

    // At rest the stand-ins pulse.
    await expect(table(page)).not.toHaveAttribute("data-scrolling");
    const standIn = page.locator(busyRows).first();
    await expect.poll(() => standIn.evaluate((element) => element.getAnimations().length)).toBeGreaterThan(0);

    // Its page comes: the same element now is the loaded row.
    const index = Number(await standIn.getAttribute("data-index"));
    // The row and its cells are kept: the loaded row only has its texts and attributes written.
    await standIn.evaluate((element) => {
      (element as HTMLElement).dataset.probe = "kept";
      for (const cell of element.querySelectorAll<HTMLElement>('[role="gridcell"]')) cell.dataset.probe = "kept";
    });
    await fake.release("tracks_page");
    await expect(row(page, index)).toBeVisible();
    await expect(row(page, index)).toHaveAttribute("data-probe", "kept");
    const cells = row(page, index).locator('[role="gridcell"]');
    await expect(cells).not.toHaveCount(0);
    expect(await cells.evaluateAll((all) => all.every((cell) => (cell as HTMLElement).dataset.probe === "kept"))).toBe(true);
    await expect(row(page, index)).not.toHaveAttribute("aria-busy");
    await expect(row(page, index).locator('[data-zuno-part="play"]')).toHaveCount(1);
  });
});

test.describe("reading ahead of a scroll", () => {
  interface Frame {
    busy: number[];
    /** Rows showing a track other than their own (the fake list's row i is "Track i+1"). */
    wrong: string[];
  }
  /** Scrolls the table down `rowsAFrame` rows a frame for `frames` frames from row `from`,
   * reading at each frame which drawn rows load and which show a track not theirs. With `releaseAt`, the held pages are let go at that frame. */
  const scrollSteadily = (page: Page, from: number, rowsAFrame: number, frames: number, releaseAt?: number) =>
    table(page).evaluate(
      (box, { from, rowsAFrame, frames, releaseAt }) =>
        new Promise<Frame[]>((resolve) => {
          const seen: Frame[] = [];
          const step = () => {
            const frame: Frame = { busy: [], wrong: [] };
            for (const element of box.querySelectorAll<HTMLElement>('[role="row"][data-index]')) {
              const index = Number(element.dataset.index);
              const own = `Track ${index + 1}`;
              if (element.getAttribute("aria-busy") === "true") {
                frame.busy.push(index);
                // Its cells may hold an earlier track under their bars (hidden, as tested below);
                // its number is its own.
                const number = element.querySelector('[role="gridcell"]')?.textContent ?? "";
                if (number !== String(index + 1)) frame.wrong.push(`${index} loading: ${number}`);
                continue;
              }
              const title = element.querySelector('[role="gridcell"] .font-medium')?.textContent ?? "";
              const play = element.querySelector('[data-zuno-part="play"]')?.getAttribute("aria-label") ?? "";
              const like = element.querySelector('[data-zuno="like-button"]')?.getAttribute("aria-label") ?? "";
              if (title !== own || !play.includes(own) || !like.includes(own)) frame.wrong.push(`${index}: ${title} / ${play} / ${like}`);
            }
            seen.push(frame);
            if (seen.length === releaseAt) (window as unknown as { __ZUNO_FAKE__: { core: { release: (c: string) => number } } }).__ZUNO_FAKE__.core.release("tracks_page");
            if (seen.length > frames) return resolve(seen);
            box.scrollTop = (from + seen.length * rowsAFrame) * 52;
            requestAnimationFrame(step);
          };
          box.scrollTop = from * 52;
          requestAnimationFrame(step);
        }),
      { from, rowsAFrame, frames, releaseAt },
    );

  test("a steady scroll finds its pages come: after its first frames no row is drawn loading, and each row shows its own track", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?count=100000");
    await expect(row(page, 0)).toBeVisible();
    await table(page).evaluate((box) => (box.scrollTop = 1_000 * 52));
    await expect(row(page, 1_000)).toBeVisible();
    await expect(table(page)).not.toHaveAttribute("data-scrolling");
    // 60 frames of 20 rows: pages 5 to 11, each read before the window reaches it.
    const frames = await scrollSteadily(page, 1_000, 20, 60);
    expect(frames.flatMap((frame) => frame.wrong)).toEqual([]);
    expect(frames.slice(3).flatMap((frame) => frame.busy), "rows drawn loading").toEqual([]);
    const asked = (await fake.argsOf("tracks_page")).map((c) => (c.args as { offset: number }).offset / 200);
    expect(new Set(asked).size, "no page is asked for twice").toBe(asked.length);
    expect(asked).toContain(11);
  });

  test("rows that change track while their pages arrive show only their own track", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?count=100000");
    await expect(row(page, 0)).toBeVisible();
    await fake.hold("tracks_page");
    // The pages of the scroll and those read ahead of it are held, then all arrive at frame 8
    // while the rows keep moving to other tracks at 30 rows a frame.
    const frames = await scrollSteadily(page, 3_000, 30, 40, 8);
    expect(frames.flatMap((frame) => frame.wrong)).toEqual([]);
    expect(frames.slice(0, 8).flatMap((frame) => frame.busy).length, "rows load while their pages are held").toBeGreaterThan(0);
    expect(frames.at(-1)!.busy).toEqual([]);
  });
});

test.describe("recycled rows", () => {
  /** Each drawn track row's index, texts and names, read from its own elements. */
  const drawnRows = (page: Page) =>
    table(page)
      .locator('[data-zuno="track-row"]')
      .evaluateAll((rows) =>
        rows.map((element) => {
          const cells = [...element.querySelectorAll<HTMLElement>('[role="gridcell"]')];
          return {
            index: Number(element.getAttribute("data-index")),
            rowIndex: Number(element.getAttribute("aria-rowindex")),
            title: cells[1]?.querySelector(".font-medium")?.textContent ?? "",
            texts: cells.slice(1).map((cell) => cell.innerText.replace(/\s+/g, " ").trim()),
            play: element.querySelector('[data-zuno-part="play"]')?.getAttribute("aria-label") ?? "",
            like: element.querySelector('[data-zuno="like-button"]')?.getAttribute("aria-label") ?? "",
          };
        }),
      );

  test("a row element scrolled to another track shows that track's texts and names, and the selection stays with its track", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery, "?count=100000&width=80&columns=artist,album,year,genre,added,duration");
    await row(page, 2).click();
    await expect(row(page, 2)).toHaveAttribute("aria-selected", "true");
    const atTop = await drawnRows(page);
    const element = await row(page, 2).elementHandle();

    // Far away every row element has been handed to another track.
    await table(page).evaluate((box) => (box.scrollTop = 5_000 * 52));
    await expect(row(page, 5_005)).toBeVisible();
    await expect.poll(() => element!.evaluate((e) => Number(e.getAttribute("data-index")))).not.toBe(2);
    // A row the list has just added is drawn in a later frame: read the rows once all are drawn.
    let far = await drawnRows(page);
    await expect
      .poll(async () => {
        far = await drawnRows(page);
        return far.every((drawn) => drawn.texts[0] !== "");
      })
      .toBe(true);
    expect(far.length).toBeGreaterThan(10);
    for (const drawn of far) {
      expect(drawn.index).toBeGreaterThanOrEqual(4_980);
      expect(drawn.rowIndex).toBe(drawn.index + 2);
      expect(drawn.title).toMatch(/^Track \d+$/);
      expect(drawn.play).toContain(drawn.title);
      expect(drawn.like).toContain(drawn.title);
      expect(drawn.texts[0]).toContain(drawn.title);
    }
    expect(new Set(far.map((drawn) => drawn.title)).size, "each row shows its own track").toBe(far.length);
    expect(await selectedIndexes(page)).toEqual([]);

    // Back at the top the rows show what they showed before, and row 2 is still the selected one.
    await table(page).evaluate((box) => (box.scrollTop = 0));
    await expect(row(page, 0)).toBeVisible();
    await expect.poll(async () => (await drawnRows(page)).filter((drawn) => drawn.index < 10)).toEqual(atTop.filter((drawn) => drawn.index < 10));
    expect(await selectedIndexes(page)).toEqual([2]);
  });

  test("a page that arrives writes only its own rows; a loading row shows nothing of the track its element held", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?count=100000");
    await expect(row(page, 0)).toBeVisible();
    await fake.hold("tracks_page");
    // The window spans the end of page 0 (drawn) and the start of page 1 (held back).
    await table(page).evaluate((box) => (box.scrollTop = 190 * 52));
    await expect(row(page, 195)).toBeVisible();
    const busy = table(page).locator('[role="row"][aria-busy="true"]');
    await expect(busy.first()).toBeAttached();
    await expect(table(page)).not.toHaveAttribute("data-scrolling");

    // The elements of a loading row may still hold the texts of the track they showed before;
    // none of it is drawn or reaches the accessibility tree.
    for (const standIn of await busy.all()) {
      const index = Number(await standIn.getAttribute("data-index"));
      expect(index).toBeGreaterThanOrEqual(200);
      expect((await standIn.innerText()).trim()).toBe(String(index + 1));
      expect(await standIn.ariaSnapshot()).not.toMatch(/Track|Artist|Album|Like|Play/);
    }

    await table(page).evaluate((box) => {
      const touched = new Set<number>();
      (window as unknown as { touchedRows: Set<number> }).touchedRows = touched;
      new MutationObserver((records) => {
        for (const record of records) {
          const target = record.target instanceof Element ? record.target : record.target.parentElement;
          const element = target?.closest('[role="row"]');
          if (element?.hasAttribute("data-index")) touched.add(Number(element.getAttribute("data-index")));
        }
      }).observe(box, { subtree: true, attributes: true, characterData: true, childList: true });
    });
    await fake.release("tracks_page");
    await expect(row(page, 200)).toBeVisible();
    const touched = await page.evaluate(() => [...(window as unknown as { touchedRows: Set<number> }).touchedRows].sort((a, b) => a - b));
    expect(touched).toContain(200);
    expect(touched.filter((index) => index < 200), "rows of the page already drawn are left alone").toEqual([]);
  });
});
