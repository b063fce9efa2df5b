// The Search screen on the product page against the fake core: the preview's three calls after
// the box's pause and their reuse, the All tab's sections and "Show all", the best match's play,
// Back in the history, quick typing against a slow core, Enter and the recent searches (also in
// a private session), the tips, a refused artist read, the playlist matches (their tab, badge and
// best match) and the Lyrics tab.
import type { Page } from "@playwright/test";

import { clockRounds, expect, test, throttleCpu, typeQuickly, type FakeCoreControl } from "../fixtures";
import { playlistScene } from "../collections/playlist-scene";
import { catalogueScene } from "./scene";
import { settingsWith, startWith } from "../seeded-settings";

const screen = "[data-zuno=search]";
const box = `${screen} [data-zuno-part=input]`;
const allTab = `${screen} [data-zuno-part=all]`;
const previewCommands = ["tracks_page", "albums_page", "artists_page"];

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
const encoded = (value: string) => encodeURIComponent(JSON.stringify(value));

/** The preview calls so far: each command with the text and limit it was asked for. */
async function previewCalls(fake: FakeCoreControl) {
  const calls = await fake.calls();
  return calls
    .filter((call) => previewCommands.includes(call.command))
    .map((call) => {
      const args = call.args.args as { filter?: { text: string | null }; text?: string | null; limit: number };
      return { command: call.command, text: args.filter ? args.filter.text : args.text, limit: args.limit };
    });
}

// Thirty generated songs ("Track 1" … "Track 30"), three albums and five artists.
async function openSearch(page: Page, product: string, query?: string) {
  await catalogueScene(page, { tracks: 30, albums: 3, artists: 5 });
  await page.goto(`${product}/search${query === undefined ? "" : `?q=${encoded(query)}`}`);
  await expect(page.locator(box)).toBeVisible({ timeout: 15_000 });
}

test.describe("the search preview", () => {
  test("is asked once, 200 ms after the last key, in three calls of 8; the same query again within 30 s is not asked again", async ({ page, fake, product }) => {
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await openSearch(page, product);
    await expect(page.locator(box)).toBeFocused();
    await page.clock.pauseAt(new Date("2026-01-02T03:10:00Z"));
    await page.locator(box).pressSequentially("glass");
    await page.clock.runFor(190);
    expect(await previewCalls(fake)).toEqual([]);
    await page.clock.runFor(20);
    await expect.poll(() => previewCalls(fake), clockRounds).toHaveLength(3);
    expect((await previewCalls(fake)).sort((a, b) => a.command.localeCompare(b.command))).toEqual([
      { command: "albums_page", text: "glass", limit: 8 },
      { command: "artists_page", text: "glass", limit: 8 },
      { command: "tracks_page", text: "glass", limit: 8 },
    ]);
    expect(param(page, "q")).toBe("glass");

    // Another query, then "glass" again 20 s later: only the other query is asked.
    await page.locator(box).fill("track");
    await page.clock.runFor(250);
    await expect.poll(async () => (await previewCalls(fake)).length, clockRounds).toBe(6);
    await page.clock.runFor(20_000);
    await page.locator(box).fill("glass");
    await page.clock.runFor(250);
    await expect.poll(() => param(page, "q"), clockRounds).toBe("glass");
    await page.clock.runFor(1000);
    expect(await previewCalls(fake)).toHaveLength(6);
  });

  // The calls start as the query is written, before the screen draws it: the screen's own
  // preview must take that answer, not ask a second time under another key.
  test("a query written by the pause, by Enter or by a tip is asked once, with the text the address holds", async ({ page, fake, product }) => {
    await openSearch(page, product);
    const tips = page.locator(`${screen} [data-zuno-part=syntax-button]`);
    // Each way's query as the address holds it and as the calls ask it (trimmed).
    const ways: { how: string; write: () => Promise<void>; q: string; asked: string }[] = [
      { how: "the pause, blanks around the text", write: () => page.locator(box).fill("  glass  "), q: "glass", asked: "glass" },
      {
        how: "Enter before the pause",
        write: async () => {
          await page.locator(box).fill("dusk");
          await page.locator(box).press("Enter");
        },
        q: "dusk",
        asked: "dusk",
      },
      {
        how: "a tip",
        write: async () => {
          await page.locator(box).fill("rock");
          await tips.click();
          await page.getByRole("dialog", { name: "Narrow a search" }).getByRole("button", { name: /is:liked/ }).click();
        },
        q: "rock is:liked",
        asked: "rock is:liked",
      },
    ];
    for (const way of ways) {
      const before = (await previewCalls(fake)).length;
      await way.write();
      await expect.poll(() => param(page, "q"), { message: way.how }).toBe(way.q);
      await expect(page.locator(`${screen} [role=status][data-zuno-part=summary]`), way.how).toContainText(`“${way.q}”`);
      // Longer than the box's pause, so a second ask would have been sent by now.
      await page.waitForTimeout(400);
      // (The box's own text may have been written by the pause before a tip was picked.)
      const asked = (await previewCalls(fake)).slice(before).filter((call) => call.text === way.asked);
      expect(asked.map((call) => call.command).sort(), way.how).toEqual(["albums_page", "artists_page", "tracks_page"]);
    }
  });

  test("the All tab shows at most 5 songs, and \"Show all in Songs\" only above 5, which moves focus to the Songs tab", async ({ page, fake, product }) => {
    // "track 3": Track 3 and Track 30, so no "Show all".
    await openSearch(page, product, "track 3");
    await expect(page.locator(`${allTab} [data-zuno-part=tracks] [data-zuno=search-row]`)).toHaveCount(2, { timeout: 15_000 });
    await expect(page.locator(allTab).getByRole("button", { name: "Show all in Songs" })).toHaveCount(0);

    // "track 1": Track 1 and Track 10 to 19, eleven songs.
    await page.locator(box).fill("track 1");
    await expect(page.locator(`${allTab} [data-zuno-part=tracks] [data-zuno=search-row]`)).toHaveCount(5);
    await expect(page.locator(`${screen} [role=tab]`, { hasText: "Songs" })).toHaveText("Songs11");
    await expect(page.locator(`${screen} [role=status][data-zuno-part=summary]`)).toHaveText("11 results for “track 1”");
    await page.locator(allTab).getByRole("button", { name: "Show all in Songs" }).click();
    const songsTab = page.locator(`${screen} [role=tab]`, { hasText: "Songs" });
    await expect(songsTab).toHaveAttribute("aria-selected", "true");
    await expect(songsTab).toBeFocused();
    await expect.poll(() => param(page, "tab")).toBe("tracks");
    await expect(page.locator(`${screen} [data-zuno=track-row]`)).toHaveCount(11);
    // A play from the song table remembers the search too.
    await page.locator(`${screen} [data-zuno=track-row]`).nth(2).dblclick();
    await expect.poll(() => fake.argsOf("play_queue")).toHaveLength(1);
    const written = (await fake.argsOf("update_settings")).map((args) => (args.update as { value: { recentSearches: string[] } }).value.recentSearches);
    expect(written).toEqual([["track 1"]]);
  });

  test("an emptied box shows the start state with the last results out of sight and reach; the next query shows its own rows", async ({ page, fake, product }) => {
    void fake;
    await openSearch(page, product, "track 3");
    const songTitles = page.locator(`${allTab} [data-zuno-part=tracks] [data-zuno=search-row] [data-zuno-part=title]`);
    await expect(songTitles).toHaveText(["Track 30", "Track 3"], { timeout: 15_000 });

    await page.locator(box).fill("");
    await expect.poll(() => param(page, "q")).toBeNull();
    await expect(page.locator(`${screen} [data-zuno=empty-state]`)).toContainText("Search your library");
    await expect(page.locator(`${screen} [role=tablist]`)).toBeHidden();
    await expect(page.getByRole("button", { name: "Play Track 3" })).toHaveCount(0);

    await page.locator(box).fill("track 1");
    await expect(page.locator(`${screen} [role=status][data-zuno-part=summary]`)).toHaveText("11 results for “track 1”");
    await expect(songTitles).toHaveText(["Track 19", "Track 18", "Track 17", "Track 16", "Track 15"]);
    await expect(page.locator(allTab)).not.toHaveAttribute("aria-busy", "true");
    await expect(page.locator(`${screen} [data-zuno=empty-state]`)).toHaveCount(0);
    await expect(page.getByRole("button", { name: "Play Track 15" })).toBeVisible();
  });

  test("the best match plays the preview's songs from its place, with the search as the source; a song row plays from its own place", async ({ page, fake, product }) => {
    await openSearch(page, product, "Track 2");
    const card = page.locator(`${screen} [data-zuno=best-match]`);
    await expect(card).toHaveAttribute("data-zuno-kind", "track", { timeout: 15_000 });
    // The fake core orders the songs by id, so the most relevant first is Track 29 down to
    // Track 22: the preview's eight songs, without an exact title, and Track 29 starts with the
    // query.
    await expect(card.locator("[data-zuno-part=title]")).toHaveText("Track 29");
    await card.getByRole("button", { name: "Play Track 29" }).click();
    await expect.poll(() => fake.argsOf("play_queue")).toHaveLength(1);
    const previewIds = [29, 28, 27, 26, 25, 24, 23, 22];
    expect((await fake.argsOf("play_queue"))[0]).toEqual({ trackIds: previewIds, startIndex: 0, source: { kind: "search", id: null, label: "Track 2" } });

    await page.locator(`${allTab} [data-zuno-part=tracks]`).getByRole("button", { name: "Play Track 26" }).click();
    await expect.poll(() => fake.argsOf("play_queue")).toHaveLength(2);
    expect((await fake.argsOf("play_queue"))[1]).toEqual({ trackIds: previewIds, startIndex: 3, source: { kind: "search", id: null, label: "Track 2" } });
    // Every play remembers the search.
    const written = (await fake.argsOf("update_settings")).map((args) => (args.update as { group: string; value: { recentSearches: string[] } }).value.recentSearches);
    expect(written.at(-1)?.[0]).toBe("Track 2");
  });

  test("Back in the history puts the old query in the box and cancels the write still waiting", async ({ page, fake, product }) => {
    void fake;
    await page.clock.install({ time: new Date("2026-01-02T03:04:05Z") });
    await openSearch(page, product, "track 1");
    await expect(page.locator(`${allTab} [data-zuno=search-row]`).first()).toBeVisible({ timeout: 15_000 });
    // Another search of the screen's own, in a new history entry.
    await page.evaluate((href) => history.pushState({ ...history.state, __TSR_index: (history.state?.__TSR_index ?? 0) + 1, key: "next" }, "", href), `/search?q=${encoded("track 2")}`);
    await expect(page.locator(box)).toHaveValue("track 2");
    await page.clock.pauseAt(new Date("2026-01-02T03:10:00Z"));
    await page.locator(box).focus();
    await page.locator(box).pressSequentially("9");
    await page.clock.runFor(50);
    await page.goBack();
    await expect(page.locator(box)).toHaveValue("track 1");
    await page.clock.runFor(1000);
    expect(param(page, "q")).toBe("track 1");
    await expect(page.locator(box)).toHaveValue("track 1");
  });

  test("\"glass field\" typed 5 ms apart against a core that answers after 300 ms stays whole in the box, in q and in the last preview", async ({ page, fake, product }) => {
    test.setTimeout(90_000);
    await openSearch(page, product);
    for (const command of previewCommands) await fake.slow(command, 300);
    const unthrottle = await throttleCpu(page, 4);
    await page.locator(box).focus();
    const text = "glass field";
    await typeQuickly(page, text.slice(0, 5));
    // Just long enough for the first word to be written and asked while the rest is typed.
    await new Promise((resolve) => setTimeout(resolve, 205));
    await typeQuickly(page, text.slice(5));
    await expect(page.locator(box)).toHaveValue(text);
    await unthrottle();
    await expect.poll(() => param(page, "q"), { timeout: 15_000 }).toBe(text);
    await expect.poll(async () => (await previewCalls(fake)).at(-1)?.text, { timeout: 15_000 }).toBe(text);
    await expect(page.locator(box)).toHaveValue(text);
  });
});

test.describe("recent searches", () => {
  const recentList = `${screen} [data-zuno-part=recent]`;
  const writtenSearches = async (fake: FakeCoreControl) =>
    (await fake.argsOf("update_settings"))
      .map((args) => args.update as { group: string; value: { recentSearches?: string[] } })
      .filter((update) => update.group === "general")
      .map((update) => update.value.recentSearches);

  test("Enter remembers the search in the general settings; a recent entry searches again and its remove button hands focus to the next entry", async ({ page, fake, product }) => {
    await openSearch(page, product);
    await expect(page.locator(`${screen} [data-zuno=empty-state]`)).toContainText("Search your library");
    await page.locator(box).fill("glass");
    await page.locator(box).press("Enter");
    await expect.poll(() => writtenSearches(fake)).toEqual([["glass"]]);
    expect(param(page, "q")).toBe("glass");
    await page.locator(box).fill("Track 1");
    await page.locator(box).press("Enter");
    await page.locator(box).fill("dusk");
    await page.locator(box).press("Enter");
    await expect.poll(() => writtenSearches(fake)).toEqual([["glass"], ["Track 1", "glass"], ["dusk", "Track 1", "glass"]]);

    await page.locator(box).fill("");
    await expect(page.locator(`${recentList} [data-zuno-part=title]`)).toHaveText(["dusk", "Track 1", "glass"]);
    await page.getByRole("button", { name: "Remove “Track 1” from recent searches" }).click();
    await expect(page.getByRole("button", { name: "Search for “glass”" })).toBeFocused();
    await expect(page.locator(`${recentList} [data-zuno-part=title]`)).toHaveText(["dusk", "glass"]);
    // The last entry's removal falls back to the entry before it.
    await page.getByRole("button", { name: "Remove “glass” from recent searches" }).click();
    await expect(page.getByRole("button", { name: "Search for “dusk”" })).toBeFocused();

    await page.getByRole("button", { name: "Search for “dusk”" }).click();
    await expect(page.locator(box)).toHaveValue("dusk");
    await expect(page.locator(box)).toBeFocused();
    await expect.poll(() => param(page, "q")).toBe("dusk");
    await page.locator(box).fill("");
    await page.getByRole("button", { name: "Clear recent searches" }).click();
    await expect.poll(async () => (await writtenSearches(fake)).at(-1)).toEqual([]);
    await expect(page.locator(`${screen} [data-zuno=empty-state]`)).toContainText("Search your library");
  });

  test("a search tip is added to the box's words and searched at once; Escape closes the tips and gives focus back to their button", async ({ page, fake, product }) => {
    void fake;
    await openSearch(page, product);
    const tips = page.locator(`${screen} [data-zuno-part=syntax-button]`);
    await tips.click();
    await page.keyboard.press("Escape");
    await expect(page.getByRole("dialog", { name: "Narrow a search" })).toHaveCount(0);
    await expect(tips).toBeFocused();

    await page.locator(box).fill("rock   ");
    await tips.click();
    await page.getByRole("dialog", { name: "Narrow a search" }).getByRole("button", { name: /is:liked/ }).click();
    await expect(page.locator(box)).toHaveValue("rock is:liked");
    await expect(page.locator(box)).toBeFocused();
    await expect.poll(() => param(page, "q")).toBe("rock is:liked");
  });

  test("a refused read of an artist's songs shows \"Couldn't start playback.\"", async ({ page, fake, product }) => {
    await openSearch(page, product, "artist 0001");
    const card = page.locator(`${screen} [data-zuno=best-match]`);
    await expect(card).toHaveAttribute("data-zuno-kind", "artist", { timeout: 15_000 });
    await fake.reject("get_artist_detail", { code: "SOMETHING_UNLISTED", message: "refused", severity: "high" });
    await card.getByRole("button", { name: "Play Artist 0001" }).click();
    await expect(page.locator("[data-zuno=toast]")).toContainText("Couldn't start playback.");
    expect(await fake.argsOf("play_queue")).toEqual([]);
  });
});

test.describe("during a private session", () => {
  test.use({ seed: false });

  test("Enter searches but remembers nothing", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({ playback: { privateSession: true }, general: { recentSearches: ["jazz"] } }));
    await openSearch(page, product);
    await expect(page.getByRole("button", { name: "Search for “jazz”" })).toBeVisible();
    await page.locator(box).fill("glass");
    await page.locator(box).press("Enter");
    await expect.poll(() => param(page, "q")).toBe("glass");
    await expect(page.locator(`${screen} [role=status][data-zuno-part=summary]`)).toHaveText("0 results for “glass”");
    expect(await fake.argsOf("update_settings")).toEqual([]);
  });
});

test.describe("playlists and lyrics", () => {
  const tab = (page: Page, name: string) => page.locator(`${screen} [role=tab]`, { hasText: name });

  test("the Playlists tab lists the playlists whose name holds the query, with their count as its badge, and plays one", async ({ page, fake, product }) => {
    await playlistScene(page, {
      playlists: [
        { name: "Evening", trackIds: [3, 1] },
        { name: "Café Évening", smart: true },
        { name: "Morning", trackIds: [2] },
      ],
    });
    await openSearch(page, product, "even");
    await expect(tab(page, "Playlists")).toHaveText("Playlists2");
    const section = page.locator(`${allTab} [data-zuno-part=playlists] [data-zuno=search-row]`);
    await expect(section.locator("[data-zuno-part=title]")).toHaveText(["Evening", "Café Évening"]);
    await tab(page, "Playlists").click();
    await expect.poll(() => param(page, "tab")).toBe("playlists");
    const rows = page.locator(`${screen} [data-zuno-part=playlists] [data-zuno=search-row]`);
    await expect(rows.locator("[data-zuno-part=subtitle]")).toHaveText(["Playlist · 2 songs", "Smart playlist · 0 songs"]);
    await expect(page.getByRole("list", { name: "Playlists matching “even”" })).toBeVisible();
    await rows.first().click();
    await expect.poll(() => fake.argsOf("play_queue")).toHaveLength(1);
    expect((await fake.argsOf("play_queue"))[0]).toEqual({ trackIds: [3, 1], startIndex: 0, source: { kind: "playlist", id: 1, label: "Evening" } });

    // An address naming the tab opens it.
    await page.goto(`${product}/search?q=${encoded("morn")}&tab=playlists`);
    await expect(page.locator(`${screen} [data-zuno-part=playlists] [data-zuno=search-row] [data-zuno-part=title]`)).toHaveText(["Morning"], { timeout: 15_000 });
  });

  test("a playlist named exactly as the query is the best match over a song of that name", async ({ page, fake, product }) => {
    void fake;
    await playlistScene(page, { playlists: [{ name: "track 3", trackIds: [5] }] });
    await openSearch(page, product, "Track 3");
    const card = page.locator(`${screen} [data-zuno=best-match]`);
    await expect(card).toHaveAttribute("data-zuno-kind", "playlist", { timeout: 15_000 });
    await expect(card.locator("[data-zuno-part=subtitle]")).toHaveText("1 song");
  });

  test("the Lyrics tab: one character asks nothing; the hits' songs come in one read, a hit whose song is gone is left out, and the match is marked as text", async ({ page, fake, product }) => {
    await page.addInitScript(() => {
      const core = (window as unknown as { __ZUNO_FAKE__: { core: { state: { lyrics: { searchAnswer: unknown } } } } }).__ZUNO_FAKE__.core;
      core.state.lyrics.searchAnswer = {
        enabled: true,
        pending: 3,
        hits: [
          { trackId: 12, snippet: "under the \u0001glass\u0002 <b>field</b>" },
          { trackId: 999, snippet: "a song no longer there" },
          { trackId: 4, snippet: "\u0001glass\u0002 again" },
        ],
      };
    });
    await openSearch(page, product, "g");
    await tab(page, "Lyrics").click();
    await expect(page.locator(`${screen} [data-zuno=empty-state]`)).toContainText("Type at least 2 characters");
    expect(await fake.argsOf("lyrics_search")).toEqual([]);

    await page.locator(box).fill("glass");
    const hits = page.locator(`${screen} [data-zuno-part=lyrics-hits] [data-zuno=search-row]`);
    await expect(hits.locator("[data-zuno-part=title]")).toHaveText(["Track 12", "Track 4"]);
    expect(await fake.argsOf("lyrics_search")).toEqual([{ query: "glass", limit: null }]);
    // Asked for as the hits come in, and read once: the tab's own query finds that read.
    expect((await fake.argsOf("tracks_by_ids")).filter((args) => JSON.stringify(args) === JSON.stringify({ ids: [4, 12, 999] }))).toHaveLength(1);
    await expect(hits.first().locator("[data-zuno-part=subtitle]")).toHaveText("under the glass <b>field</b>");
    await expect(hits.first().locator("[data-zuno-part=match]")).toHaveText("glass");
    await expect(hits.first().locator("b")).toHaveCount(0);
    await expect(page.locator(`${screen} [data-zuno-part=lyrics-pending]`)).toHaveText("3 songs are still being indexed, so some may be missing here.");
    await hits.nth(1).click();
    await expect.poll(() => fake.argsOf("play_queue")).toHaveLength(1);
    expect((await fake.argsOf("play_queue"))[0]).toEqual({ trackIds: [4], startIndex: 0, source: { kind: "search", id: null, label: "glass" } });
  });

  test("the Lyrics tab with the lyrics search off says so, with a link to the settings", async ({ page, fake, product }) => {
    void fake;
    await page.addInitScript(() => {
      const core = (window as unknown as { __ZUNO_FAKE__: { core: { state: { lyrics: { searchAnswer: unknown } } } } }).__ZUNO_FAKE__.core;
      core.state.lyrics.searchAnswer = { enabled: false, pending: 0, hits: [] };
    });
    await catalogueScene(page, { tracks: 30, albums: 3, artists: 5 });
    await page.goto(`${product}/search?q=${encoded("glass")}&tab=lyrics`);
    const empty = page.locator(`${screen} [data-zuno=empty-state]`);
    await expect(empty).toContainText("Lyrics search is off", { timeout: 15_000 });
    await expect(empty.getByRole("link", { name: "Open Settings" })).toHaveAttribute("href", /\/settings/);
  });
});
