// The health screen's Matches tab on the product page against the fake core: the tab's badge and
// the kind kept across tabs, "Find matches" while matching is unavailable, the polls of a running
// run (and none once the tab is left), the decisions with their toasts and focus, two decisions at
// once, the review's pages over a list that moves, the comparison's marks, and the background
// lookups' toggle.
import type { Page } from "@playwright/test";

import { expect, test, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith, type SettingsGroups } from "../seeded-settings";
import type { FakeCore } from "../../fake-core/fake-core";
import { emptyMatches, fakeCandidate, fakeEnrichStatus, fakeMatchStatus, fakeReviewRow, type FakeMatches } from "../../fake-core/online-matches";

test.use({ seed: false });

type MatchesScene = Partial<FakeMatches>;

async function open(page: Page, fake: FakeCoreControl, product: string, scene: MatchesScene, settings: SettingsGroups = {}, tab = "matches") {
  const seeded = settingsWith({ ...settings, online: { enabled: true, tagMatching: true, background: false, ...settings.online } });
  await startWith(page, fake, seeded);
  await fake.beforeLoad("setSettings", seeded);
  await page.addInitScript((s: MatchesScene) => {
    const state = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state;
    Object.assign(state.matches, s);
  }, { ...emptyMatches(), ...scene });
  await page.goto(`${product}/health?tab=${tab}`);
  await expect(page.getByRole("tablist", { name: "Library health sections" })).toBeVisible({ timeout: 15_000 });
}

const screen = (page: Page) => page.locator("[data-zuno=library-health]");
const tab = (page: Page, name: string) => screen(page).getByRole("tab", { name: new RegExp(`^${name}`) });
const toast = (page: Page, text: string) => page.locator("[data-zuno=toast]").filter({ hasText: text });
const stateLine = (page: Page) => page.locator("[data-zuno-part=matches-state]");
const songs = (page: Page) => page.getByRole("list", { name: "Songs with matches" }).locator("[data-zuno-part=match-row]");
const count = async (fake: FakeCoreControl, command: string) => (await fake.argsOf(command)).length;

/** `n` pending songs, track ids from `first`, each with one candidate. */
const pendingSongs = (n: number, first = 1) =>
  Array.from({ length: n }, (_, i) => fakeReviewRow(first + i, [fakeCandidate(`mb-${first + i}`, 0.8, { title: `Song ${first + i}` })], { title: `Song ${first + i}` }));

test("the tab counts the pending matches; the kind chosen stays after a visit to Folders, and the state is read again", async ({ page, fake, product }) => {
  await open(page, fake, product, {
    status: fakeMatchStatus({ available: true, pending: 3, accepted: 5, auto: 2, untried: 12 }),
    review: { pending: pendingSongs(3), auto: [fakeReviewRow(40, [fakeCandidate("mb-auto", 0.97, { accepted: true })], { title: "Taken on its own" })], confirmed: [] },
  }, {}, "missing");
  await expect(screen(page).getByRole("tab")).toHaveText(["Missing", "Duplicates", "Unreadable", "Incomplete tags", "Matches3", "Folders"]);
  await tab(page, "Matches").click();
  await expect(stateLine(page)).toHaveText("12 tracks to look up.");
  await expect(stateLine(page)).toHaveAttribute("aria-live", "polite");
  const kinds = page.locator("[data-zuno-part=matches-kind] button");
  await expect(kinds).toHaveText(["To review (3)", "Accepted automatically (2)", "Accepted by you (3)"]);
  await expect(songs(page)).toHaveCount(3);
  await kinds.nth(1).click();
  await expect(songs(page)).toHaveText([/Taken on its own/]);
  await tab(page, "Folders").click();
  // Meanwhile the core moved on: the tab reads its state again when it is shown.
  await page.evaluate(() => {
    (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state.matches.status.untried = 13;
  });
  await tab(page, "Matches").click();
  await expect(stateLine(page)).toHaveText("13 tracks to look up.");
  await expect(kinds.nth(1)).toHaveAttribute("aria-pressed", "true");
  await expect(songs(page)).toHaveText([/Taken on its own/]);
  expect((await fake.argsOf("online_match_review")).map((args) => args.kind)).not.toContain("confirmed");
});

test("nothing waiting: no badge on the tab, and the kind's empty state", async ({ page, fake, product }) => {
  await open(page, fake, product, { status: fakeMatchStatus({ available: true, accepted: 5, auto: 7 }) });
  await expect(tab(page, "Matches")).toHaveText("Matches");
  await expect(page.locator("[data-zuno-part=matches-kind] button").nth(2)).toHaveText("Accepted by you (0)");
  await expect(page.getByText("Nothing to review")).toBeVisible();
  await expect(stateLine(page)).toHaveText("No tracks to look up.");
});

test("matching unavailable: Find matches is disabled and described by the note; lookups off disable the toggle with theirs", async ({ page, fake, product }) => {
  await open(page, fake, product, { status: fakeMatchStatus({ available: false, untried: 24 }), enrich: fakeEnrichStatus("off") }, { online: { enabled: false, tagMatching: false } });
  const start = page.getByRole("button", { name: "Find matches" });
  await expect(start).toBeDisabled();
  await expect(start).toHaveAccessibleDescription("Turn on online access and Tag matching in Settings → Online to look tracks up.");
  await expect(stateLine(page)).toHaveText("24 tracks to look up.");
  const lookups = page.locator("[data-zuno-part=enrich]");
  await expect(lookups.locator("[data-zuno-part=enrich-state]")).toHaveText("Off: online access or every feature is turned off.");
  const toggle = lookups.locator("[data-zuno-part=enrich-toggle]");
  await expect(toggle).toHaveText("Resume");
  await expect(toggle).toBeDisabled();
  await expect(toggle).toHaveAccessibleDescription("Turn on online access and at least one feature in Settings → Online first.");
  await expect(lookups.locator("[data-feature]")).toHaveText(["Tag matchingOff in Settings", "Artist informationOff in Settings", "Album coversOff in Settings", "LyricsOff in Settings"]);
});

test("a change of the online settings reads the match status again at once: Find matches is enabled", async ({ page, fake, product }) => {
  await open(page, fake, product, { status: fakeMatchStatus({ available: false, untried: 24 }) }, { online: { tagMatching: false } });
  const start = page.getByRole("button", { name: "Find matches" });
  await expect(start).toBeDisabled();
  const statusAsked = await count(fake, "online_match_status");
  await page.evaluate(() => {
    const state = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state;
    state.settings = { ...state.settings!, online: { ...state.settings!.online, tagMatching: true } };
    state.matches.status = { ...state.matches.status, available: true };
  });
  await fake.emit("settings:changed", { group: "online" });
  await expect(start).toBeEnabled();
  await expect(start).not.toHaveAttribute("aria-describedby");
  expect(await count(fake, "online_match_status")).toBe(statusAsked + 1);
});

test("a running run: the status every 1,500 ms and the review every 4,000 ms, nothing once the tab is left; Stop stops it", async ({ page, fake, product }) => {
  await page.clock.install();
  await open(page, fake, product, {
    status: fakeMatchStatus({ available: true, running: true, run: { examined: 40, accepted: 0, review: 2, none: 0, failed: 0, stopped: null }, pending: 2, untried: 960 }),
    review: { pending: pendingSongs(2), auto: [], confirmed: [] },
    enrich: fakeEnrichStatus("working", { current: "covers" }),
  }, {}, "folders");
  await expect(page.locator("#splash-screen")).toHaveCount(0);
  // From here the page's clock stands still: every poll is a step of this test, counted from the
  // moment the tab opens.
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1_000);
  await tab(page, "Matches").click();
  let now = 0;
  const runTo = async (ms: number) => {
    await page.clock.runFor(ms - now);
    now = ms;
  };
  // The query cache tells the page about answers on a timer of its own (at 0 ms): the clock runs
  // those, without moving, until the page shows what is expected.
  const shown = (check: () => Promise<void>) =>
    expect(async () => {
      await page.clock.runFor(0);
      await check();
    }).toPass({ timeout: 10_000 });
  const quick = { timeout: 200 };
  await shown(async () => {
    await expect(stateLine(page)).toHaveText("Looking up tracks: 40 done, 960 to go.", quick);
    await expect(page.locator("[data-zuno-part=enrich-state]")).toHaveText("Looking up: Album covers.", quick);
    await expect(songs(page)).toHaveCount(2, quick);
  });
  await expect(stateLine(page)).toHaveAttribute("aria-live", "off");
  await expect(page.locator("[data-zuno-part=enrich-state]")).toHaveAttribute("aria-live", "off");
  const asked = async () => ({ status: await count(fake, "online_match_status"), review: await count(fake, "online_match_review"), enrich: await count(fake, "enrich_status") });
  // Twelve seconds in steps of 250 ms: when each command was asked again.
  const seen: Record<keyof Awaited<ReturnType<typeof asked>>, number[]> = { status: [], review: [], enrich: [] };
  let last = await asked();
  for (let at = 250; at <= 12_000; at += 250) {
    await runTo(at);
    const next = await asked();
    for (const name of ["status", "review", "enrich"] as const) {
      // At most one more per step: a poll while the last is unanswered would ask nothing.
      expect(next[name] - last[name], `${name} at ${at} ms`).toBeLessThanOrEqual(1);
      if (next[name] > last[name]) seen[name].push(at);
    }
    last = next;
  }
  const gaps = (times: number[]) => times.slice(1).map((time, i) => time - times[i]!);
  const near = (interval: number) => (gap: number) => Math.abs(gap - interval) <= 250;
  expect(seen.status.length).toBeGreaterThanOrEqual(7);
  expect(gaps(seen.status).every(near(1_500)), `status at ${seen.status.join(", ")}`).toBe(true);
  expect(seen.review.length).toBeGreaterThanOrEqual(2);
  expect(gaps(seen.review).every(near(4_000)), `review at ${seen.review.join(", ")}`).toBe(true);
  // The lookups are working: every 5 seconds.
  expect(seen.enrich.length).toBeGreaterThanOrEqual(2);
  expect(gaps(seen.enrich).every(near(5_000)), `enrich_status at ${seen.enrich.join(", ")}`).toBe(true);

  await tab(page, "Folders").click();
  await expect(tab(page, "Folders")).toHaveAttribute("aria-selected", "true");
  const left = await asked();
  await runTo(now + 60_000);
  expect(await asked()).toEqual(left);

  await tab(page, "Matches").click();
  await page.getByRole("button", { name: "Stop" }).click();
  await expect.poll(() => count(fake, "online_match_stop")).toBe(1);
  await shown(async () => {
    await expect(stateLine(page)).toHaveText("Stopped after 40 tracks.", quick);
    await expect(page.getByRole("button", { name: "Find matches" })).toBeEnabled(quick);
  });
});

test('"Use this match" sends the ids as received, says the files are unchanged and focuses the panel; a gone match warns', async ({ page, fake, product }) => {
  const trackId = 4_000_000_123;
  const mbid = "5b11f4ce-a62d-471e-81fc-a69a8278c7da";
  await open(page, fake, product, {
    status: fakeMatchStatus({ available: true, pending: 2 }),
    review: {
      pending: [
        fakeReviewRow(trackId, [fakeCandidate(mbid, 0.8999999761581421, { title: "Kitchen Song", artist: "Ana Varela", album: "Rooms" })], { title: "Kitchen Song", artist: "Ana Varela", album: "Rooms" }),
        fakeReviewRow(8, [fakeCandidate("mb-8", 0.5, { title: "Other", album: null })], { title: "Other" }),
      ],
      auto: [],
      confirmed: [],
    },
  });
  const first = songs(page).first().locator("[data-zuno-part=match-candidate]");
  await expect(first).toHaveAttribute("data-confidence", "90");
  await expect(first.locator("[data-zuno-part=match-confidence] [data-tone]")).toHaveAttribute("data-tone", "success");
  await expect(first.locator("[data-zuno-part=match-confidence]")).toHaveText("90% sure");
  await page.getByRole("button", { name: "Use this match: Kitchen Song, Ana Varela, Rooms" }).click();
  await expect(toast(page, "Match saved. Your files and tags are unchanged.")).toBeVisible();
  expect(await fake.argsOf("online_match_accept")).toEqual([{ trackId, mbid }]);
  await expect(screen(page).getByRole("tabpanel")).toBeFocused();
  await expect(songs(page)).toHaveCount(1);

  await page.evaluate(() => {
    (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state.matches.decisions = [false];
  });
  await page.getByRole("button", { name: "Use this match: Other, Band" }).click();
  await expect(toast(page, "That match is no longer there.")).toBeVisible();
  await expect(screen(page).getByRole("tabpanel")).toBeFocused();

  await page.evaluate(() => {
    (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state.matches.decisions = [{ code: "DB_MATCHES_WRITE_FAILED" }];
  });
  await page.getByRole("button", { name: "Not this one: Other, Band" }).click();
  await expect(toast(page, "Couldn't save the MusicBrainz match.")).toBeVisible();
});

test("two candidates decided at once each disable only their own buttons; Undo of an automatic match rejects it", async ({ page, fake, product }) => {
  const twoCandidates = fakeReviewRow(1, [fakeCandidate("mb-a", 0.7, { title: "First take" }), fakeCandidate("mb-b", 0.6, { title: "Second take" })], { title: "Two takes" });
  await open(page, fake, product, {
    status: fakeMatchStatus({ available: true, pending: 2, accepted: 1, auto: 1 }),
    review: { pending: [twoCandidates, ...pendingSongs(1, 2)], auto: [fakeReviewRow(9, [fakeCandidate("mb-auto", 0.95, { accepted: true, title: "Auto" })])], confirmed: [] },
  });
  await fake.hold("online_match_accept");
  await fake.hold("online_match_reject");
  const accept = (title: string) => page.getByRole("button", { name: `Use this match: ${title}, Band, Record` });
  const reject = (title: string) => page.getByRole("button", { name: `Not this one: ${title}, Band, Record` });
  await accept("First take").click();
  await reject("Song 2").click();
  await expect.poll(() => count(fake, "online_match_reject")).toBe(1);
  expect(await count(fake, "online_match_accept")).toBe(1);
  for (const busy of [accept("First take"), reject("First take"), accept("Song 2"), reject("Song 2")]) await expect(busy).toBeDisabled();
  for (const free of [accept("Second take"), reject("Second take")]) await expect(free).toBeEnabled();
  await fake.release();
  await expect(toast(page, "Match saved. Your files and tags are unchanged.")).toBeVisible();
  await expect(toast(page, "Zuno won't suggest that one again.")).toBeVisible();
  expect(await fake.argsOf("online_match_reject")).toEqual([{ trackId: 2, mbid: "mb-2" }]);

  await page.locator("[data-zuno-part=matches-kind] button").nth(1).click();
  await page.getByRole("button", { name: "Undo: Auto, Band, Record" }).click();
  await expect(toast(page, "Match removed.")).toBeVisible();
  expect((await fake.argsOf("online_match_reject")).at(-1)).toEqual({ trackId: 9, mbid: "mb-auto" });
  await expect(page.getByText("Nothing was accepted automatically")).toBeVisible();
});

test('"Show more" asks from the rows received, a track that moved shows once, and the button goes after a short page', async ({ page, fake, product }) => {
  // A run finds a new match before each page: the last song of page 1 comes again on page 2.
  await open(page, fake, product, {
    status: fakeMatchStatus({ available: true, pending: 26 }),
    review: { pending: pendingSongs(26), auto: [], confirmed: [] },
    arriving: pendingSongs(2, 100),
  });
  await expect(songs(page)).toHaveCount(20);
  await page.getByRole("button", { name: "Show more" }).click();
  await expect(songs(page)).toHaveCount(27);
  await expect(page.getByRole("button", { name: "Show more" })).toHaveCount(0);
  expect((await fake.argsOf("online_match_review")).map((args) => [args.kind, args.offset, args.limit])).toEqual([
    ["pending", 0, 20],
    ["pending", 20, 20],
  ]);
  await expect(songs(page).filter({ hasText: /^Song 19/ })).toHaveCount(1);
});

test("the comparison marks a differing album, and a file without a year never marks the year", async ({ page, fake, product }) => {
  await open(page, fake, product, {
    status: fakeMatchStatus({ available: true, pending: 1 }),
    review: { pending: [fakeReviewRow(3, [fakeCandidate("mb-3", 0.894, { title: " song ", album: "Live at the Hall", year: 2004, lengthMs: 202_900 })], { year: null })], auto: [], confirmed: [] },
  });
  const candidate = page.locator("[data-zuno-part=match-candidate]");
  await expect(candidate.locator("[data-tone]")).toHaveAttribute("data-tone", "info");
  const table = page.getByRole("table", { name: "Your file compared with the MusicBrainz recording  song " });
  await expect(table.getByRole("row")).toHaveText(["FieldYour fileMusicBrainz", "TitleSong song ", "ArtistBandBand", "AlbumRecordLive at the Hall ≠ (differs)", "Year—2004", "Length3:203:23"]);
  await expect(table.locator("tr[data-differs]")).toHaveCount(1);
});

test("titles from the online service are drawn as text, never as markup", async ({ page, fake, product }) => {
  await open(page, fake, product, {
    status: fakeMatchStatus({ available: true, pending: 1 }),
    review: { pending: [fakeReviewRow(4, [fakeCandidate("mb-4", 0.5, { title: "<b>Bold</b>" })])], auto: [], confirmed: [] },
  });
  await expect(page.getByRole("button", { name: "Use this match: <b>Bold</b>, Band, Record" })).toBeVisible();
  await expect(page.locator("[data-zuno-part=match-candidate] b")).toHaveCount(0);
});

test("Resume answered no changes nothing and says nothing", async ({ page, fake, product }) => {
  await open(page, fake, product, { status: fakeMatchStatus({ available: true }), enrich: fakeEnrichStatus("paused") });
  const toggle = page.locator("[data-zuno-part=enrich-toggle]");
  await expect(page.locator("[data-zuno-part=enrich-state]")).toHaveText("Paused. Nothing is looked up until you resume.");
  await expect(toggle).toHaveText("Resume");
  await fake.answerOnlineConsent([false], 800);
  await toggle.click();
  await expect(toggle).toBeDisabled();
  await expect(toggle).toBeEnabled({ timeout: 10_000 });
  await expect(toggle).toHaveText("Resume");
  await expect(page.locator("[data-zuno=toast]")).toHaveCount(0);
  expect(await count(fake, "online_enable_background")).toBe(1);
  expect(await count(fake, "update_settings")).toBe(0);
});

test("Pause writes the online group with background off, and the lookups' status is read again", async ({ page, fake, product }) => {
  await open(page, fake, product, { status: fakeMatchStatus({ available: true }), enrich: fakeEnrichStatus("working", { current: null }) }, { online: { background: true } });
  const toggle = page.locator("[data-zuno-part=enrich-toggle]");
  await expect(page.locator("[data-zuno-part=enrich-state]")).toHaveText("Looking things up.");
  await expect(toggle).toHaveText("Pause");
  const enrich = await count(fake, "enrich_status");
  await toggle.click();
  await expect
    .poll(async () => (await fake.argsOf("update_settings")).map((args) => args.update))
    .toEqual([expect.objectContaining({ group: "online", value: expect.objectContaining({ background: false, enabled: true, tagMatching: true }) })]);
  await expect(toggle).toHaveText("Resume");
  await expect.poll(() => count(fake, "enrich_status")).toBeGreaterThan(enrich);
});
