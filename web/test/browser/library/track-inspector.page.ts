// The track inspector against the fake core: which track it shows (picked or playing), the
// states of its details (skeleton, gone, failed), copying a value, "Show in folder", and the
// inspector in the product's side panel.
import type { Page } from "@playwright/test";

import { defaultFakeState } from "../../fake-core/records";
import { clockRounds, expect, pauseClock, test } from "../fixtures";

const inspector = (page: Page) => page.locator("[data-zuno=track-info-panel] [data-zuno=track-inspector]");
const title = (page: Page) => inspector(page).locator("[data-zuno-part=header] [data-zuno-part=title]");
const skeleton = (page: Page) => inspector(page).getByRole("status").filter({ hasText: "Loading track details" });
const valueOf = (page: Page, row: string) => inspector(page).locator(`[data-zuno-part=row][data-row="${row}"] [data-zuno-part=value]`);
const row = (page: Page, index: number) => page.locator(`[data-zuno="track-row"][data-index="${index}"]`);

const open = (page: Page, gallery: string, query = "") => page.goto(`${gallery}/library/track-details${query}`);
/** The first details after a page load, which a busy machine can take seconds to start. */
const firstTitle = (page: Page, text: string) => expect(title(page)).toHaveText(text, { timeout: 15_000 });

/** With the clock paused, moves it on in small steps until the title reads `text` (the query
 * cache tells its observers on the page's timers); each step gives the page 100 ms to render. */
async function titleBecomes(page: Page, text: string) {
  await expect(async () => {
    await page.clock.runFor(1);
    await expect(title(page)).toHaveText(text, { timeout: 100 });
  }).toPass(clockRounds);
}

/** Picks a track of the list with its context menu's "Show details". */
async function showDetails(page: Page, index: number) {
  await row(page, index).click({ button: "right" });
  await page.getByRole("menu").getByRole("menuitem", { name: "Show details" }).click();
}

test.describe("which track", () => {
  test("a picked track shows the bar and stays while the player moves on; Back follows the player again", async ({ page, fake, gallery }) => {
    void fake;
    await open(page, gallery, "?playing=3");
    await firstTitle(page, "Track 3");
    await expect(page.getByText("Showing details of a track you picked")).toHaveCount(0);

    await showDetails(page, 6);
    await expect(title(page)).toHaveText("Track 7");
    await expect(inspector(page).locator("[data-zuno-part=pinned]")).toContainText("Showing details of a track you picked");
    await page.locator("#next").click();
    await expect(title(page)).toHaveText("Track 7");

    await inspector(page).getByRole("button", { name: "Back to what's playing" }).click();
    await expect(inspector(page).locator("[data-zuno-part=pinned]")).toHaveCount(0);
    await expect(title(page)).toHaveText("Track 4");
    await page.locator("#next").click();
    await expect(title(page)).toHaveText("Track 5");
  });

  for (const { why, query } of [
    { why: "nothing playing and nothing picked", query: "" },
    { why: "a file opened from outside the library, which has no details", query: "?playing=-5" },
  ]) {
    test(`${why}: Nothing to show, and no details asked for`, async ({ page, fake, gallery }) => {
      await open(page, gallery, query);
      await expect(inspector(page).locator("[data-zuno=empty-state] [data-zuno-part=title]")).toHaveText("Nothing to show", { timeout: 15_000 });
      await expect(inspector(page)).toContainText('Play a track, or pick "Show details" on one, and its details appear here.');
      expect(await fake.argsOf("track_details")).toEqual([]);
    });
  }
});

test.describe("the details' states", () => {
  test("a track removed while inspected shows that it is gone", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?playing=3");
    await firstTitle(page, "Track 3");
    await showDetails(page, 6);
    await expect(title(page)).toHaveText("Track 7");
    await page.locator("#shrink").click();
    await expect(inspector(page).locator("[data-zuno=empty-state] [data-zuno-part=title]")).toHaveText("This track is no longer in the library");
    await expect(inspector(page)).toContainText("It may have been removed. Pick another one.");
    expect((await fake.argsOf("track_details")).at(-1)).toEqual({ trackId: 7 });
  });

  test("another failure offers a retry, which loads the details", async ({ page, fake, gallery }) => {
    await fake.beforeLoad("reject", "track_details", { code: "DB_FIND_TRACK_BY_ID_FAILED", message: "locked", severity: "high" });
    await open(page, gallery, "?playing=3");
    await expect(inspector(page).getByRole("alert")).toContainText("Couldn't load the details", { timeout: 15_000 });
    // Never retried by itself.
    expect(await fake.argsOf("track_details")).toEqual([{ trackId: 3 }]);
    await fake.restore("track_details");
    await inspector(page).getByRole("button", { name: "Try again" }).click();
    await expect(title(page)).toHaveText("Track 3");
  });

  test("the first load's skeleton shows only after 150 ms, then for at least 350 ms", async ({ page, fake, gallery }) => {
    await pauseClock(page);
    await fake.beforeLoad("hold", "track_details");
    await open(page, gallery, "?playing=3");
    await expect.poll(async () => (await fake.argsOf("track_details")).length).toBe(1);
    await page.clock.runFor(149);
    await expect(skeleton(page)).toHaveCount(0);
    await page.clock.runFor(1);
    await expect(skeleton(page)).toBeVisible();

    // The details arrive at once; the skeleton still stays its 350 ms.
    await fake.release("track_details");
    await page.clock.runFor(349);
    await expect(skeleton(page)).toBeVisible();
    await expect(title(page)).toHaveCount(0);
    await page.clock.runFor(1);
    await expect(skeleton(page)).toHaveCount(0);
    await expect(title(page)).toHaveText("Track 3");
  });

  test("the next track's details load behind the previous ones, with no skeleton", async ({ page, fake, gallery }) => {
    await pauseClock(page);
    await open(page, gallery, "?playing=3");
    await titleBecomes(page, "Track 3");
    await fake.hold("track_details");
    await page.locator("#next").click();
    await expect.poll(async () => (await fake.argsOf("track_details")).length).toBe(2);
    await page.clock.runFor(1000);
    await expect(title(page)).toHaveText("Track 3");
    await expect(skeleton(page)).toHaveCount(0);
    await fake.release("track_details");
    await titleBecomes(page, "Track 4");
  });
});

test.describe("acting on the details", () => {
  test("a copy button writes its value to the clipboard and says Copied for 1.5 s", async ({ page, context, fake, gallery }) => {
    void fake;
    await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    await pauseClock(page);
    await open(page, gallery, "?playing=3");
    await titleBecomes(page, "Track 3");
    const pathRow = inspector(page).locator('[data-zuno-part=row][data-row="path"]');
    await pathRow.hover();
    await pathRow.getByRole("button", { name: "Copy path" }).click();
    await expect(page.locator("[data-zuno=toast]").filter({ hasText: "Copied" })).toBeVisible();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe("/music/Artist 03/Album 003/Track 3.flac");
    await page.clock.runFor(1499);
    await expect(page.locator("[data-zuno=toast]").filter({ hasText: "Copied" })).toBeVisible();
    await page.clock.runFor(1 + 220);
    await expect(page.locator("[data-zuno=toast]")).toHaveCount(0);
    // Not-set values and Compilation have nothing to copy.
    await expect(inspector(page).locator('[data-zuno-part=row][data-row="title"]').getByRole("button", { name: "Copy title" })).toHaveCount(1);
    await expect(inspector(page).locator('[data-zuno-part=row][data-row="duration"] [data-zuno-part=copy]')).toHaveCount(0);
  });

  test("Show in folder sends track_reveal; for an unavailable track it is disabled, with the warning", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?playing=3&unavailable=4");
    const reveal = inspector(page).getByRole("button", { name: "Show in folder" });
    await reveal.click();
    await expect.poll(() => fake.argsOf("track_reveal")).toEqual([{ trackId: 3 }]);
    await expect(inspector(page).locator("[data-zuno-part=unavailable]")).toHaveCount(0);

    await page.locator("#next").click();
    await expect(title(page)).toHaveText("Track 4");
    await expect(reveal).toBeDisabled();
    await expect(inspector(page).locator("[data-zuno-part=unavailable]")).toHaveText("The file is missing or its drive is unplugged.");
  });

  test("a failed reveal is told with the failure's text", async ({ page, fake, gallery }) => {
    await fake.beforeLoad("reject", "track_reveal", { code: "FOLDER_REVEAL_FAILED", message: "no file manager", severity: "high" });
    await open(page, gallery, "?playing=3");
    await inspector(page).getByRole("button", { name: "Show in folder" }).click();
    await expect(page.locator("[data-zuno=toast]")).toContainText("Couldn't show this in the file manager.");
  });

  test("the like button and the stars follow the track's row", async ({ page, fake, gallery }) => {
    await open(page, gallery, "?playing=3&ratings=1");
    const header = inspector(page).locator("[data-zuno-part=header]");
    await header.locator("[data-zuno=like-button]").click();
    await expect.poll(() => fake.argsOf("favorite_set")).toEqual([{ kind: "track", ids: [3], liked: true }]);
    await expect(header.locator("[data-zuno=like-button]")).toHaveAttribute("aria-pressed", "true");
    await expect(header.locator("[data-zuno=rating-stars]")).toHaveAttribute("data-size", "md");
  });
});

test("Ctrl+I in the product shows the playing track's details in the side panel", async ({ page, fake, product }) => {
  await page.addInitScript(() => {
    (window as unknown as { __ZUNO_FAKE__: { core: { state: { trackLibrary: { count: number } } } } }).__ZUNO_FAKE__.core.state.trackLibrary.count = 10;
  });
  await fake.beforeLoad("reply", "get_audio_state", { ...defaultFakeState().engineState, status: "paused", currentTrackId: 3, durationMs: 200_000 });
  await page.goto(`${product}/home`);
  await expect(page.locator("[data-zuno=app-shell]")).toBeVisible({ timeout: 15_000 });
  await page.keyboard.press("Control+i");
  const panel = page.locator("[data-zuno=right-panel]");
  await expect(panel.locator("[role=tab][aria-selected=true]")).toHaveText("Info");
  await expect(panel.locator("[data-zuno=track-inspector] [data-zuno-part=header] [data-zuno-part=title]")).toHaveText("Track 3", { timeout: 15_000 });
  await expect(valueOf(page, "format")).toHaveText("FLAC");
  await expect(valueOf(page, "sample_rate")).toHaveText("44.1 kHz");
  await expect(valueOf(page, "path")).toHaveText("/music/Artist 03/Album 003/Track 3.flac");
});
