// The History screen on the product page against the fake core's history of 1,000 generated
// plays, with the page's clock fixed: paging by the answers' cursors while the timeline scrolls,
// the filters in the address, quick typing against a slow core, the previous list kept while a
// filter loads, removing one play (at once, and back when refused), clearing everything, the
// private session and a play whose track the core no longer knows.
import type { Page } from "@playwright/test";

import { clockRounds, expect, test, throttleCpu, typeQuickly, type FakeCoreControl } from "../fixtures";
import type { FakeCore } from "../../fake-core/fake-core";
import type { FakePlay } from "../../fake-core/time-machine";
import { settingsWith, startWith } from "../seeded-settings";

const screen = "[data-zuno=history]";
const timeline = `${screen} [data-zuno-part=timeline]`;
const rows = `${timeline} [data-zuno=history-row]`;
const box = `${screen} [data-zuno=search-input]`;
/** Noon of a Thursday, in the page's zone (UTC). */
const now = Date.UTC(2026, 0, 15, 12);
const tracks = 200;
const sources = ["album", "artist", "playlist", "search", "tracks", "folder", "genre", "shuffle", "external", "radio", null];

/** `count` plays, one every 45 minutes back from a minute before now, newest with the highest id:
 * every third completed, every third skipped, the rest stopped early. */
function generatedPlays(count: number): FakePlay[] {
  return Array.from({ length: count }, (_, i) => ({
    eventId: count - i,
    trackId: (i % tracks) + 1,
    startedAt: now - 60_000 - i * 45 * 60_000,
    playedMs: 30_000 + i * 1000,
    completed: i % 3 === 0,
    skipped: i % 3 === 1,
    sourceKind: sources[i % sources.length]!,
  }));
}

const allPlays = generatedPlays(1000);
const titleOf = (play: FakePlay) => `Track ${play.trackId}`;

async function openHistory(page: Page, product: string, { plays = allPlays, search = "" }: { plays?: FakePlay[]; search?: string } = {}) {
  await page.clock.install({ time: now });
  await page.addInitScript(
    ([count, list]) => {
      const state = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state;
      state.trackLibrary.count = count;
      state.history.plays = list;
    },
    [tracks, plays] as const,
  );
  await page.goto(`${product}/history${search}`);
  await expect(page.locator(screen)).toBeVisible({ timeout: 15_000 });
}

const pageArgs = async (fake: FakeCoreControl) => (await fake.argsOf("history_page")).map((args) => args.args as Record<string, unknown>);

/** A search parameter of the address as the router reads it (a value may be JSON-encoded). */
function param(page: Page, key: string): unknown {
  const raw = new URL(page.url()).searchParams.get(key);
  if (raw === null) return null;
  try {
    return JSON.parse(raw);
  } catch {
    return raw;
  }
}

async function chooseRange(page: Page, label: string) {
  await page.getByRole("combobox", { name: "Days" }).click();
  await page.getByRole("option", { name: label }).click();
}

const scrollToEnd = (page: Page) => page.locator(timeline).evaluate((element) => element.scrollTo(0, element.scrollHeight));

test("pages of 100 are asked by cursor as the timeline nears its end, and none after a null next", async ({ page, fake, product }) => {
  test.setTimeout(60_000);
  await openHistory(page, product);
  await expect(page.locator(rows).first().locator("[data-zuno-part=title]")).toHaveText("Track 1");
  expect(await pageArgs(fake)).toEqual([{ sinceMs: null, untilMs: null, text: null, after: null, limit: 100 }]);
  // Today's heading first, then the plays of the day, newest first, with their outcome.
  await expect(page.locator(`${timeline} [data-zuno-part=day]`).first()).toHaveText("Today");
  await expect(page.locator(rows).first()).toHaveAttribute("data-outcome", "completed");
  await expect(page.locator(rows).nth(1)).toHaveAttribute("data-outcome", "skipped");
  await expect(page.locator(rows).nth(2)).toHaveAttribute("data-outcome", "partial");
  await expect(page.locator(rows).first().locator("[data-zuno-part=subtitle]")).toHaveText("Artist 01 · From an album");
  await expect(page.locator(rows).first().locator("time")).toHaveAttribute("dateTime", new Date(allPlays[0]!.startedAt).toISOString());

  // Each scroll to the end asks the next page with the cursor of the last play shown.
  for (let pageNo = 1; pageNo <= 10; pageNo++) {
    await scrollToEnd(page);
    await expect.poll(async () => (await pageArgs(fake)).length).toBe(pageNo + 1);
    const last = allPlays[pageNo * 100 - 1]!;
    expect((await pageArgs(fake)).at(-1)).toEqual({ sinceMs: null, untilMs: null, text: null, after: { startedAt: last.startedAt, eventId: last.eventId }, limit: 100 });
  }
  // The eleventh answer is empty, with a null next: the end of the history asks nothing more.
  await expect(page.locator(rows).last().locator("[data-zuno-part=title]")).toHaveText(titleOf(allPlays.at(-1)!));
  await page.locator(timeline).evaluate((element) => element.scrollTo(0, 0));
  await expect(page.locator(rows).first().locator("[data-zuno-part=title]")).toHaveText("Track 1");
  await scrollToEnd(page);
  await expect(page.locator(rows).last().locator("[data-zuno-part=title]")).toHaveText(titleOf(allPlays.at(-1)!));
  expect(await pageArgs(fake)).toHaveLength(11);
});

test("scrolled in small steps over three pages, every drawn row shows the play it stands for, in order", async ({ page, fake, product }) => {
  test.setTimeout(60_000);
  await openHistory(page, product);
  await expect(page.locator(rows).first()).toBeVisible();
  const drawn = () =>
    page.locator(timeline).evaluate((element) =>
      [...element.querySelectorAll("li")]
        .map((item) => ({ top: new DOMMatrix(getComputedStyle(item).transform).m42, row: item.querySelector("[data-zuno=history-row]") }))
        .filter((item) => item.row !== null)
        .sort((a, b) => a.top - b.top)
        .map(({ row }) => ({
          time: row!.querySelector("time")!.getAttribute("datetime"),
          title: row!.querySelector("[data-zuno-part=title]")!.textContent,
          outcome: row!.getAttribute("data-outcome"),
          play: row!.querySelector("[data-zuno-part=play]")!.getAttribute("aria-label"),
        })),
    );
  const outcomeOf = (play: FakePlay) => (play.completed ? "completed" : play.skipped ? "skipped" : "partial");
  // Rows stay drawn across scroll frames and page answers: each must still be the play at its place.
  for (let top = 0; top <= 300 * 64; top += 700) {
    await page.locator(timeline).evaluate((element, y) => element.scrollTo(0, y), top);
    await expect
      .poll(async () => {
        const shown = await drawn();
        const first = allPlays.findIndex((play) => new Date(play.startedAt).toISOString() === shown[0]?.time);
        const expected = allPlays.slice(first, first + shown.length).map((play) => ({
          time: new Date(play.startedAt).toISOString(),
          title: titleOf(play),
          outcome: outcomeOf(play),
          play: `Play ${titleOf(play)} again`,
        }));
        return first >= 0 && JSON.stringify(shown) === JSON.stringify(expected);
      })
      .toBe(true);
  }
  // The steps crossed the answers of the first three pages.
  expect((await pageArgs(fake)).length).toBeGreaterThanOrEqual(3);
});

test("a focused row scrolled out of view is never drawn again for another play", async ({ page, fake, product }) => {
  void fake;
  await openHistory(page, product);
  const firstPlay = page.locator(rows).first().locator("[data-zuno-part=play]");
  await expect(firstPlay).toHaveAccessibleName("Play Track 1 again");
  await firstPlay.focus();
  const focusedTitle = () =>
    page.evaluate(() => document.activeElement?.closest("[data-zuno=history-row]")?.querySelector("[data-zuno-part=title]")?.textContent ?? null);
  // Rows scrolled into view are drawn into the elements of rows that left: the focus stays on
  // Track 1's row while it is drawn, and leaves with it.
  for (let top = 320; top <= 60 * 64; top += 320) {
    await page.locator(timeline).evaluate((element, y) => element.scrollTo(0, y), top);
    await expect.poll(() => page.locator(timeline).evaluate((element, y) => element.scrollTop === y, top)).toBe(true);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    expect([null, "Track 1"]).toContain(await focusedTitle());
  }
});

test("after the first frame, rows past the box's lower edge are drawn ahead of a scroll", async ({ page, fake, product }) => {
  void fake;
  await openHistory(page, product);
  await expect(page.locator(rows).first()).toBeVisible();
  // The first frame holds the rows on screen; the overscan of 10 items follows it.
  const below = () =>
    page.locator(timeline).evaluate((element) => {
      const edge = element.getBoundingClientRect().bottom;
      return [...element.querySelectorAll("[data-zuno=history-row]")].filter((row) => row.getBoundingClientRect().top >= edge).length;
    });
  await expect.poll(below).toBeGreaterThanOrEqual(8);
});

test("the search box writes q once, 250 ms after the last key, replacing the history entry", async ({ page, fake, product }) => {
  await openHistory(page, product);
  await expect(page.locator(rows).first()).toBeVisible();
  const entries = await page.evaluate(() => history.length);
  await page.clock.pauseAt(now + 60_000);
  await page.locator(box).pressSequentially("track 7");
  await page.clock.runFor(240);
  expect(param(page, "q")).toBeNull();
  await page.clock.runFor(20);
  await expect.poll(() => param(page, "q"), clockRounds).toBe("track 7");
  await expect.poll(async () => (await pageArgs(fake)).filter((args) => args.text !== null), clockRounds).toEqual([
    { sinceMs: null, untilMs: null, text: "track 7", after: null, limit: 100 },
  ]);
  await page.clock.runFor(1000);
  expect((await pageArgs(fake)).filter((args) => args.text !== null)).toHaveLength(1);
  expect(await page.evaluate(() => history.length)).toBe(entries);
  await page.clock.resume();
  await expect(page.locator(`${rows} [data-zuno-part=title]`).first()).toHaveText(/^Track 7\d*$/);
});

test('"Last 7 days" asks from the local midnight 6 days back to the next midnight; the other parameters stay', async ({ page, fake, product }) => {
  await openHistory(page, product, { search: `?q=${encodeURIComponent(JSON.stringify("track"))}` });
  await chooseRange(page, "Last 7 days");
  await expect.poll(async () => (await pageArgs(fake)).at(-1)).toEqual({ sinceMs: Date.UTC(2026, 0, 9), untilMs: Date.UTC(2026, 0, 16), text: "track", after: null, limit: 100 });
  expect([param(page, "range"), param(page, "q")]).toEqual(["week", "track"]);
});

test('"Pick dates…" shows From and Until, each bounded by the other', async ({ page, fake, product }) => {
  await openHistory(page, product);
  await expect(page.getByLabel("From", { exact: true })).toHaveCount(0);
  await chooseRange(page, "Pick dates…");
  const from = page.getByLabel("From", { exact: true });
  const until = page.getByLabel("Until", { exact: true });
  await until.fill("2026-01-10");
  await expect(from).toHaveAttribute("max", "2026-01-10");
  await from.fill("2026-01-12");
  await expect(from).toHaveValue("2026-01-10");
  await expect.poll(() => param(page, "from")).toBe("2026-01-10");
  await from.fill("2026-01-03");
  await expect(until).toHaveAttribute("min", "2026-01-03");
  await until.fill("2026-01-01");
  await expect(until).toHaveValue("2026-01-03");
  await expect.poll(async () => (await pageArgs(fake)).at(-1)).toEqual({ sinceMs: Date.UTC(2026, 0, 3), untilMs: Date.UTC(2026, 0, 4), text: null, after: null, limit: 100 });
  expect([param(page, "range"), param(page, "from"), param(page, "to")]).toEqual(["custom", "2026-01-03", "2026-01-03"]);
});

test('"sodium glow" typed 5 ms apart against a core that answers after 300 ms stays whole in the box and in q', async ({ page, fake, product }) => {
  test.setTimeout(90_000);
  await openHistory(page, product);
  await expect(page.locator(rows).first()).toBeVisible();
  await fake.slow("history_page", 300);
  const unthrottle = await throttleCpu(page, 4);
  await page.locator(box).focus();
  const text = "sodium glow";
  await typeQuickly(page, text.slice(0, 6));
  // Long enough for the first word to be written and asked while the rest is typed.
  await new Promise((resolve) => setTimeout(resolve, 255));
  await typeQuickly(page, text.slice(6));
  await expect(page.locator(box)).toHaveValue(text);
  await unthrottle();
  await expect.poll(() => param(page, "q"), { timeout: 15_000 }).toBe(text);
  await expect.poll(async () => (await pageArgs(fake)).at(-1)?.text, { timeout: 15_000 }).toBe(text);
  await expect(page.locator(`${screen} [data-zuno=empty-state]`)).toContainText("No plays match", { timeout: 15_000 });
  await expect(page.locator(box)).toHaveValue(text);
});

test("while a new range loads, the previous list stays, dimmed and busy", async ({ page, fake, product }) => {
  await openHistory(page, product);
  await expect(page.locator(rows).first()).toBeVisible();
  await fake.hold("history_page");
  await chooseRange(page, "Today");
  await expect(page.locator(timeline)).toHaveAttribute("aria-busy", "true");
  await expect(page.locator(timeline)).toHaveCSS("opacity", "0.6");
  await expect(page.locator(`${rows} [data-zuno-part=title]`).first()).toHaveText("Track 1");
  await fake.release("history_page");
  await expect(page.locator(timeline)).not.toHaveAttribute("aria-busy", "true");
  // Today holds the plays since midnight: one every 45 minutes from 11:59 back.
  await expect(page.locator(`${timeline} [data-zuno-part=day]`)).toHaveText(["Today"]);
  await expect(page.locator(rows)).toHaveCount(16);
});

test.describe("removing a play", () => {
  test("hides it at once, hands focus to the next row's Play again, and marks the history stale without reading it", async ({ page, fake, product }) => {
    await openHistory(page, product);
    await expect(page.locator(rows).first()).toBeVisible();
    const reads = (await pageArgs(fake)).length;
    await fake.hold("history_remove");
    await page.getByRole("button", { name: "Remove this play of Track 2 from history" }).click();
    await expect(page.getByRole("button", { name: "Play Track 3 again" })).toBeFocused();
    await expect(page.locator(`${rows} [data-zuno-part=title]`).nth(1)).toHaveText("Track 3");
    expect(await fake.argsOf("history_remove")).toEqual([{ eventIds: [999] }]);
    await fake.release("history_remove");
    await expect.poll(async () => (await fake.calls()).some((call) => call.command === "history_remove")).toBe(true);
    await expect(page.locator(`${rows} [data-zuno-part=title]`).nth(1)).toHaveText("Track 3");
    await expect(page.getByRole("button", { name: "Play Track 3 again" })).toBeFocused();
    expect(await pageArgs(fake)).toHaveLength(reads);
  });

  test("a refused removal brings the play back and says \"Couldn't remove this play.\"", async ({ page, fake, product }) => {
    await openHistory(page, product);
    await expect(page.locator(rows).first()).toBeVisible();
    await fake.reject("history_remove", { code: "SOMETHING_UNLISTED", message: "refused", severity: "high" });
    await page.getByRole("button", { name: "Remove this play of Track 1 from history" }).click();
    await expect(page.locator("[data-zuno=toast]")).toContainText("Couldn't remove this play.");
    await expect(page.locator(`${rows} [data-zuno-part=title]`).first()).toHaveText("Track 1");
  });
});

test.describe("clearing the history", () => {
  const dialog = "[data-zuno=clear-history-dialog]";

  test("Cancel and Escape send nothing and hand focus back to \"Clear history\"", async ({ page, fake, product }) => {
    await openHistory(page, product);
    const clear = page.locator(`${screen} [data-zuno-part=clear]`);
    await clear.click();
    await expect(page.getByRole("alertdialog", { name: "Clear your whole history?" })).toBeVisible();
    await page.getByRole("button", { name: "Cancel" }).click();
    await expect(page.locator(dialog)).toHaveCount(0);
    await expect(clear).toBeFocused();
    await clear.press("Enter");
    await expect(page.locator(dialog)).toBeVisible();
    await page.keyboard.press("Escape");
    await expect(page.locator(dialog)).toHaveCount(0);
    await expect(clear).toBeFocused();
    expect(await fake.argsOf("history_clear")).toEqual([]);
  });

  test("Confirm clears, closes the dialog, focuses the heading and shows the empty history", async ({ page, fake, product }) => {
    await openHistory(page, product);
    await page.locator(`${screen} [data-zuno-part=clear]`).click();
    await fake.hold("history_clear");
    const confirm = page.locator(dialog).getByRole("button", { name: "Clear history" });
    await confirm.click();
    await expect(confirm).toBeDisabled();
    // Until the core has answered, the dialog stays.
    await page.keyboard.press("Escape");
    await expect(page.locator(dialog)).toBeVisible();
    await fake.release("history_clear");
    await expect(page.locator(dialog)).toHaveCount(0);
    await expect(page.getByRole("heading", { name: "History", level: 1 })).toBeFocused();
    await expect(page.locator(`${screen} [data-zuno=empty-state]`)).toContainText("Nothing played yet");
    await expect(page.locator(`${screen} [data-zuno-part=clear]`)).toBeDisabled();
    expect(await fake.argsOf("history_clear")).toEqual([{}]);
  });

  test("a refusal keeps the dialog open and says \"Couldn't clear your history.\"", async ({ page, fake, product }) => {
    await openHistory(page, product);
    const reads = (await pageArgs(fake)).length;
    await fake.reject("history_clear", { code: "SOMETHING_UNLISTED", message: "refused", severity: "high" });
    await page.locator(`${screen} [data-zuno-part=clear]`).click();
    const confirm = page.locator(dialog).getByRole("button", { name: "Clear history" });
    await confirm.click();
    await expect(page.locator("[data-zuno=toast]")).toContainText("Couldn't clear your history.");
    await expect(page.locator(dialog)).toBeVisible();
    await expect(confirm).toBeEnabled();
    // The history is read again all the same.
    await expect.poll(async () => (await pageArgs(fake)).length).toBeGreaterThan(reads);
  });
});

test("the keyboard goes through the filters, then the rows' buttons, never the day headings", async ({ page, fake, product }) => {
  void fake;
  await openHistory(page, product);
  await expect(page.locator(rows).first()).toBeVisible();
  await page.locator(box).focus();
  await page.keyboard.press("Tab");
  await expect(page.getByRole("combobox", { name: "Days" })).toBeFocused();
  await page.keyboard.press("Tab");
  await expect(page.locator(`${screen} [data-zuno-part=clear]`)).toBeFocused();
  await page.keyboard.press("Tab");
  await expect(page.getByRole("button", { name: "Play Track 1 again" })).toBeFocused();
  await page.keyboard.press("Tab");
  await expect(page.getByRole("button", { name: "Remove this play of Track 1 from history" })).toBeFocused();
  await page.keyboard.press("Tab");
  await expect(page.getByRole("button", { name: "Play Track 2 again" })).toBeFocused();
});

test("Play again plays that one track from the song list", async ({ page, fake, product }) => {
  await openHistory(page, product);
  await page.getByRole("button", { name: "Play Track 2 again" }).click();
  await expect.poll(() => fake.argsOf("play_queue")).toEqual([{ trackIds: [2], startIndex: 0, source: { kind: "tracks", id: null, label: "" } }]);
});

test("a play whose track is not known shows \"Unknown Title\" and cannot be played again", async ({ page, fake, product }) => {
  void fake;
  const plays: FakePlay[] = [{ eventId: 7, trackId: tracks + 50, startedAt: now - 3_600_000, playedMs: 61_000, completed: true }, ...generatedPlays(2)];
  await openHistory(page, product, { plays });
  const row = page.locator(rows).filter({ hasText: "Unknown Title" });
  await expect(row).toHaveCount(1);
  await expect(row.getByRole("button", { name: "Play Unknown Title again" })).toBeDisabled();
  await expect(row).toContainText("Listened 1:01");
});

test.describe("the private session", () => {
  test.use({ seed: false });

  test("shows its status with a link to the settings", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({ playback: { privateSession: true } }));
    await openHistory(page, product);
    const status = page.locator(`${screen} [data-zuno-part=private-session]`);
    await expect(status).toContainText("Private session is on: what you play now is not added to your history.");
    await expect(status.getByRole("link", { name: "Open settings" })).toHaveAttribute("href", /\/settings$/);
  });
});
