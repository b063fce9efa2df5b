// The lyrics editor and the online lyrics dialog on the product page against the fake core:
// tapping lines along with the song (on the press itself), nudging and going back a line, the
// warning when another song plays, saving and its refusals, the discard guard, deleting with and
// without Undo, every keystroke kept through refetches, and the online search as the core answers.
import type { Page } from "@playwright/test";

import type { EngineStateDTO, Lyrics, LyricsSource, TrackLyrics } from "../../../ipc/generated/wire-types";
import type { FakeLyrics } from "../../fake-core/lyrics";
import { defaultFakeState } from "../../fake-core/records";
import { trackRowFixture } from "../../fake-core/track-row-fixture";
import { expect, test, throttleCpu, typeQuickly, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith, type SettingsGroups } from "../seeded-settings";

const panel = "[data-zuno=lyrics-panel]";
const editor = "[data-zuno=lyrics-editor]";
const online = "[data-zuno=online-lyrics]";
const syncRow = `${editor} [data-zuno-part=sync-row]`;

const engine = (over: Partial<EngineStateDTO> = {}): EngineStateDTO => ({
  ...defaultFakeState().engineState,
  status: "paused",
  currentTrackId: 7,
  positionMs: 0,
  durationMs: 200_000,
  playlistCount: 1,
  ...over,
});

const plain = (...texts: string[]): Lyrics => ({ kind: "plain", lines: texts.map((text) => ({ text })), meta: { offsetMs: 0 } });
const synced = (...lines: [number, string][]): Lyrics => ({
  kind: "synced",
  lines: lines.map(([startMs, text]) => ({ startMs, text })),
  meta: { offsetMs: 0 },
});

interface Scene {
  texts?: Partial<Record<LyricsSource, Lyrics>>;
  settings?: SettingsGroups;
  state?: Partial<EngineStateDTO>;
  lyrics?: Partial<Omit<FakeLyrics, "tracks">>;
}

/** Opens the page with track 7 ("Glass Field") current, its stored lyrics, and the side panel on Lyrics. */
async function open(page: Page, fake: FakeCoreControl, product: string, { texts = {}, settings = {}, state = {}, lyrics = {} }: Scene = {}) {
  const seeded = settingsWith({ layout: { rightPanelOpen: true, rightPanelTab: "lyrics" }, ...settings });
  await startWith(page, fake, seeded);
  await page.addInitScript(
    ([stored, scripted, all]) => {
      const core = (window as unknown as { __ZUNO_FAKE__: { core: { state: { settings: unknown; lyrics: Record<string, unknown> & { tracks: Record<number, unknown> } } } } })
        .__ZUNO_FAKE__.core;
      core.state.settings = all;
      core.state.lyrics.tracks[7] = { texts: stored, offsets: {} };
      Object.assign(core.state.lyrics, scripted);
    },
    [texts, lyrics, seeded] as const,
  );
  await fake.beforeLoad("reply", "get_audio_state", engine(state));
  await fake.beforeLoad("reply", "tracks_by_ids", [trackRowFixture(7, { title: "Glass Field", artist: "Tide Lines" })]);
  await page.goto(`${product}/home`);
}

async function openEditor(page: Page) {
  await page.locator("[data-zuno=lyrics-edit-button]").click();
  await expect(page.locator(editor)).toBeVisible();
}

const moveTo = (fake: FakeCoreControl, positionMs: number, over: Partial<EngineStateDTO> = {}) => fake.emit("audio:state-changed", engine({ positionMs, ...over }));
const rowTimes = (page: Page) => page.locator(`${syncRow} [data-zuno-part=time]`).allTextContents();

test.use({ seed: false });

test.describe("syncing", () => {
  test("Space on Tap marks the next line on the 10 ms grid and says so; Shift+] nudges by 500; Back one line clears it", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { sidecar: plain("First light", "Second wave", "Third bell") }, state: { positionMs: 61_234 } });
    await openEditor(page);
    await expect(page.locator(`${editor} [data-zuno-part=text]`)).toBeFocused();
    await expect(page.getByText("Saving makes your own copy in Zuno.", { exact: false })).toBeVisible();
    await page.getByRole("tab", { name: "Sync" }).click();
    await expect(page.locator(syncRow).first()).toHaveAttribute("aria-current", "step");
    await expect(page.locator(syncRow).first()).toHaveAttribute("data-state", "next");

    const tap = page.locator(`${editor} [data-zuno-part=tap]`);
    await tap.focus();
    await page.keyboard.press("Space");
    await expect(page.locator(`${editor} [data-zuno-part=sync] [role=status]`)).toHaveText("Line 1 of 3 marked at 1:01.23");
    await expect.poll(() => rowTimes(page)).toEqual(["1:01.23", "–No time yet", "–No time yet"]);
    await expect(page.locator(syncRow).nth(1)).toHaveAttribute("aria-current", "step");
    await expect(tap).toBeFocused();
    // One of three timed: nothing can be saved or exported.
    await expect(page.getByText("Only 1 of 3 lines have a time. Sync the rest, or clear the times to save plain text.")).toBeVisible();
    await expect(page.getByRole("button", { name: "Save" })).toBeDisabled();
    await expect(page.getByRole("button", { name: "Export .lrc…" })).toBeDisabled();

    await page.keyboard.press("Shift+BracketRight");
    await expect(page.locator(`${editor} [data-zuno-part=nudge]`)).toContainText("1:01.73");
    // A held key and a chord do nothing.
    await page.keyboard.down("BracketLeft");
    await page.keyboard.down("BracketLeft");
    await page.keyboard.up("BracketLeft");
    await page.keyboard.press("Control+BracketLeft");
    await expect(page.locator(`${editor} [data-zuno-part=nudge]`)).toContainText("1:01.63");

    // The press marks the line, before any release.
    await moveTo(fake, 70_004);
    const box = (await tap.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await expect(page.locator(syncRow).nth(1).locator("[data-zuno-part=time]")).toHaveText("1:10.00");
    await page.mouse.up();
    await expect(page.locator(syncRow).nth(2)).toHaveAttribute("aria-current", "step");

    await page.getByRole("button", { name: "Back one line" }).click();
    await expect.poll(() => rowTimes(page)).toEqual(["1:01.63", "–No time yet", "–No time yet"]);
    await expect(page.locator(syncRow).nth(1)).toHaveAttribute("aria-current", "step");

    // Enter on Tap taps too; the last tap moves focus to Back one line.
    await tap.focus();
    await page.keyboard.press("Enter");
    await moveTo(fake, 80_000);
    await page.keyboard.press("Space");
    await expect(tap).toHaveText("All lines tapped");
    await expect(page.getByRole("button", { name: "Back one line" })).toBeFocused();
    await page.getByRole("button", { name: "Save" }).click();
    await expect(page.getByText("Lyrics saved.")).toBeVisible();
    await expect(page.locator(editor)).toHaveCount(0);
    expect(await fake.argsOf("lyrics_save_user")).toEqual([
      {
        trackId: 7,
        lines: [
          { startMs: 61_630, text: "First light" },
          { startMs: 70_000, text: "Second wave" },
          { startMs: 80_000, text: "Third bell" },
        ],
      },
    ]);
    await expect(page.locator(`${panel} [data-zuno=lyrics-line]`)).toHaveText(["First light", "Second wave", "Third bell"]);
  });

  test("a pressed row is tapped again; Play from here seeks 1.5 s before it and plays; Restart and Clear all times", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { sidecar: synced([1000, "Early"], [5000, "Middle"], [9000, "Late"]) }, state: { positionMs: 9500 } });
    await openEditor(page);
    await page.getByRole("tab", { name: "Sync" }).click();
    // All timed: Tap is done, playback's row is the active one.
    await expect(page.locator(`${editor} [data-zuno-part=tap]`)).toHaveText("All lines tapped");
    await expect(page.locator(syncRow).nth(2)).toHaveAttribute("data-state", "active");
    await page.locator(syncRow).nth(1).click();
    await expect(page.locator(syncRow).nth(1)).toHaveAttribute("aria-pressed", "true");
    await expect(page.locator(syncRow).nth(1)).toHaveAttribute("aria-current", "step");
    await expect(page.locator(`${editor} [data-zuno-part=tap]`)).toBeFocused();
    await fake.reply("toggle_play", null);
    await page.getByRole("button", { name: "Play from here" }).click();
    await expect.poll(() => fake.argsOf("seek_to")).toEqual([{ positionMs: 3500 }]);
    await expect.poll(async () => (await fake.argsOf("toggle_play")).length).toBe(1);
    await page.getByRole("button", { name: "Restart the song" }).click();
    await expect.poll(() => fake.argsOf("seek_to")).toEqual([{ positionMs: 3500 }, { positionMs: 0 }]);
    // Tapping the pressed row again replaces its time.
    await moveTo(fake, 6_001);
    await page.locator(`${editor} [data-zuno-part=tap]`).focus();
    await page.keyboard.press("Space");
    await expect.poll(() => rowTimes(page)).toEqual(["0:01.00", "0:06.00", "0:09.00"]);
    await page.getByRole("button", { name: "Clear all times" }).click();
    await expect.poll(() => rowTimes(page)).toEqual(["–No time yet", "–No time yet", "–No time yet"]);
    await expect(page.locator(syncRow).first()).toHaveAttribute("aria-current", "step");
    await expect(page.getByRole("button", { name: "Clear all times" })).toBeDisabled();
    // Every time cleared is a plain text again: it can be saved.
    await expect(page.getByRole("button", { name: "Save" })).toBeEnabled();
  });

  test("with another song playing, the warning names the edited song and Play this song plays it", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { sidecar: plain("Only line") } });
    await openEditor(page);
    await moveTo(fake, 1000, { currentTrackId: 8 });
    await page.getByRole("tab", { name: "Sync" }).click();
    await expect(page.getByText("Another song is playing. Play “Glass Field” to mark its lines.")).toBeVisible();
    await expect(page.locator(`${editor} [data-zuno-part=tap]`)).toBeDisabled();
    await expect(page.getByRole("button", { name: "Restart the song" })).toBeDisabled();
    await fake.reply("play_track", null);
    await page.getByRole("button", { name: "Play this song" }).click();
    await expect.poll(() => fake.argsOf("play_track")).toEqual([{ trackId: 7 }]);
    await moveTo(fake, 0, { currentTrackId: 7, status: "playing" });
    await expect(page.locator(`${editor} [data-zuno-part=tap]`)).toBeEnabled();
    await expect(page.getByText("Another song is playing.", { exact: false })).toHaveCount(0);
  });
});

test.describe("saving and closing", () => {
  test("a refused save keeps the dialog and the text", async ({ page, fake, product }) => {
    await open(page, fake, product);
    await page.locator(panel).getByRole("button", { name: "Add lyrics" }).click();
    const text = page.locator(`${editor} [data-zuno-part=text]`);
    await expect(text).toBeFocused();
    await expect(page.getByText("Saving makes your own copy in Zuno.", { exact: false })).toHaveCount(0);
    await expect(page.getByRole("button", { name: "Save" })).toBeDisabled();
    await text.fill("[ar:Somebody]\nWords");
    await page.getByRole("button", { name: "Save" }).click();
    await expect(page.getByText("The request was not valid.")).toBeVisible();
    await expect(page.locator(editor)).toBeVisible();
    await expect(text).toHaveValue("[ar:Somebody]\nWords");
    expect(await fake.argsOf("lyrics_save_user")).toHaveLength(1);
  });

  test("Escape while dirty asks first: Keep editing goes back to the text unchanged, Discard closes", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { sidecar: plain("Stays") } });
    await openEditor(page);
    const text = page.locator(`${editor} [data-zuno-part=text]`);
    await text.press("End");
    await text.pressSequentially(" here");
    await page.keyboard.press("Escape");
    const discard = page.locator("[data-zuno=lyrics-discard]");
    await expect(discard).toHaveAttribute("role", "alertdialog");
    await expect(discard.getByText("You have lyrics or timings that are not saved. They will be lost.")).toBeVisible();
    await expect(discard.locator("[data-zuno-part=close]")).toHaveCount(0);
    await expect(discard.getByRole("button", { name: "Keep editing" })).toBeFocused();
    await page.keyboard.press("Enter");
    await expect(discard).toHaveCount(0);
    await expect(text).toHaveValue("Stays here");
    await expect(text).toBeFocused();

    // The guard stands before an import too.
    await page.getByRole("button", { name: "Import .lrc…" }).click();
    await expect(discard).toBeVisible();
    await discard.getByRole("button", { name: "Discard" }).click();
    await expect.poll(() => fake.argsOf("lyrics_import")).toEqual([{ trackId: 7 }]);
    // Cancelled (answer false): nothing said, the editor stays with the stored text.
    await expect(text).toHaveValue("Stays");
    await page.getByRole("button", { name: "Cancel" }).click();
    await expect(page.locator(editor)).toHaveCount(0);
  });

  test("Export .lrc… saves the changed text first, then exports", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { sidecar: plain("Old words") }, lyrics: { exportAnswer: true } });
    await openEditor(page);
    await page.locator(`${editor} [data-zuno-part=text]`).fill("New words");
    await page.getByRole("button", { name: "Export .lrc…" }).click();
    await expect(page.getByText("Lyrics exported.")).toBeVisible();
    const calls = (await fake.calls()).filter((call) => call.command === "lyrics_save_user" || call.command === "lyrics_export");
    expect(calls).toEqual([
      { command: "lyrics_save_user", args: { trackId: 7, lines: [{ startMs: null, text: "New words" }] } },
      { command: "lyrics_export", args: { trackId: 7, source: null } },
    ]);
    // Saved, so closing asks nothing.
    await page.keyboard.press("Escape");
    await expect(page.locator(editor)).toHaveCount(0);
  });
});

test.describe("deleting", () => {
  test("the user's shown lyrics: Undo saves the remembered lines back", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { user: synced([1000, "Mine one"], [2000, "Mine two"]), sidecar: plain("File words") } });
    await openEditor(page);
    await page.getByRole("button", { name: "Delete my lyrics" }).click();
    await expect(page.locator(editor)).toHaveCount(0);
    const toast = page.locator("[data-zuno=toast]", { hasText: "Your lyrics were deleted." });
    await expect(page.locator(`${panel} [data-zuno=lyrics-line]`)).toHaveText(["File words"]);
    await toast.getByRole("button", { name: "Undo" }).click();
    await expect.poll(() => fake.argsOf("lyrics_save_user")).toEqual([
      {
        trackId: 7,
        lines: [
          { startMs: 1000, text: "Mine one" },
          { startMs: 2000, text: "Mine two" },
        ],
      },
    ]);
    await expect(page.locator(`${panel} [data-zuno=lyrics-line]`)).toHaveText(["Mine one", "Mine two"]);
  });

  test("a sidecar shown with the user's text as an alternative: deleted without Undo", async ({ page, fake, product }) => {
    const shown: TrackLyrics = {
      lyrics: plain("File words"),
      source: "sidecar",
      offsetMs: 0,
      alternatives: [
        { source: "sidecar", kind: "plain" },
        { source: "user", kind: "plain" },
      ],
    };
    await open(page, fake, product, { texts: { user: plain("Mine"), sidecar: plain("File words") } });
    await fake.reply("lyrics_get", shown);
    await fake.emit("library:changed", null);
    await openEditor(page);
    await expect(page.locator(`${editor} [data-zuno-part=text]`)).toHaveValue("File words");
    await page.getByRole("button", { name: "Delete my lyrics" }).click();
    await expect(page.locator("[data-zuno=toast]", { hasText: "Your lyrics were deleted." })).toBeVisible();
    await expect(page.locator("[data-zuno=toast]").getByRole("button", { name: "Undo" })).toHaveCount(0);
    expect(await fake.argsOf("lyrics_delete_user")).toEqual([{ trackId: 7 }]);
  });
});

test.describe("every keystroke kept", () => {
  test("a stanza typed fast on a slow CPU while the lyrics are read again late is saved whole", async ({ page, fake, product }) => {
    test.setTimeout(60_000);
    await open(page, fake, product, { texts: { sidecar: plain("Before") } });
    await openEditor(page);
    await fake.slow("lyrics_get", 2000);
    const text = page.locator(`${editor} [data-zuno-part=text]`);
    await text.press("Control+a");
    await text.press("Delete");
    const unthrottle = await throttleCpu(page, 4);
    await typeQuickly(page, "Morning comes");
    await page.keyboard.press("Enter");
    await fake.emit("library:changed", null);
    await typeQuickly(page, "over the hill");
    await page.keyboard.press("Enter");
    await typeQuickly(page, "and stays");
    await expect(text).toHaveValue("Morning comes\nover the hill\nand stays");
    // The refetch lands (late) and changes nothing.
    await expect.poll(async () => (await fake.argsOf("lyrics_get")).length, { timeout: 10_000 }).toBeGreaterThan(1);
    await unthrottle();
    await page.getByRole("button", { name: "Save" }).click();
    await expect(page.getByText("Lyrics saved.")).toBeVisible();
    expect((await fake.argsOf("lyrics_save_user"))[0]).toEqual({
      trackId: 7,
      lines: [
        { startMs: null, text: "Morning comes" },
        { startMs: null, text: "over the hill" },
        { startMs: null, text: "and stays" },
      ],
    });
  });
});

const onlineOn = { online: { enabled: true, lyrics: true } };
const candidates = [
  { id: 11, title: "Glass Field", artist: "Tide Lines", album: "Shore", durationSecs: 185, synced: true, instrumental: false, preview: "Light on the glass\n<b>and the field</b>" },
  { id: 12, title: "Glass Field (Instrumental)", artist: "Tide Lines", album: "", durationSecs: null, synced: false, instrumental: true, preview: "" },
];

test.describe("the online lyrics dialog", () => {
  test("searches at once; an instrumental candidate previews but cannot be used; a gone record says so", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { sidecar: plain("Tag words") }, settings: onlineOn, lyrics: { onlineSearchAnswer: candidates } });
    await page.locator("[data-zuno=lyrics-online-button]").click();
    await page.getByRole("button", { name: "Search lyrics online…" }).click();
    const dialog = page.locator(online);
    await expect(dialog.getByRole("textbox", { name: "Song" })).toBeFocused();
    await expect(dialog.getByRole("textbox", { name: "Song" })).toHaveValue("Glass Field");
    await expect(dialog.getByRole("textbox", { name: "Artist" })).toHaveValue("Tide Lines");
    await expect.poll(() => fake.argsOf("lyrics_online_search")).toEqual([{ trackId: 7, title: null, artist: null }]);
    const found = dialog.locator("[data-zuno=online-lyrics-candidate]");
    await expect(found).toHaveCount(2);
    await expect(found.nth(0)).toContainText("Synced");
    await expect(found.nth(0)).toContainText("Tide Lines · Shore · 3:05");
    await expect(found.nth(1)).toContainText("Instrumental");
    await expect(found.nth(1)).toContainText("Tide Lines");
    const preview = dialog.locator("[data-zuno=online-lyrics-preview]");
    await expect(preview).toContainText("Choose a result to see its first lines.");
    const use = dialog.getByRole("button", { name: "Use these lyrics" });
    await expect(use).toBeDisabled();

    await found.nth(1).click();
    await expect(found.nth(1)).toHaveAttribute("aria-pressed", "true");
    await expect(preview).toContainText("This song is marked as instrumental: it has no lyrics.");
    await expect(use).toBeDisabled();

    await found.nth(0).click();
    // Text with its line breaks, never markup.
    await expect(preview.locator("p")).toHaveText("Light on the glass\n<b>and the field</b>");
    await expect(preview.locator("b")).toHaveCount(0);
    await use.click();
    await expect(page.getByText("These lyrics are no longer available.")).toBeVisible();
    await expect(dialog).toBeVisible();
    expect(await fake.argsOf("lyrics_online_apply")).toEqual([{ trackId: 7, lrclibId: 11 }]);
  });

  test("applying a record saves it, closes and puts focus on the lyrics toolbar", async ({ page, fake, product }) => {
    await open(page, fake, product, {
      texts: { sidecar: plain("Tag words") },
      settings: onlineOn,
      lyrics: { onlineSearchAnswer: candidates, onlineRecords: { 11: synced([1000, "Light on the glass"]) } },
    });
    await page.locator("[data-zuno=lyrics-online-button]").click();
    await page.getByRole("button", { name: "Search lyrics online…" }).click();
    await page.locator(`${online} [data-zuno=online-lyrics-candidate]`).first().click();
    await page.getByRole("button", { name: "Use these lyrics" }).click();
    await expect(page.getByText("Lyrics saved.")).toBeVisible();
    await expect(page.locator(online)).toHaveCount(0);
    await expect(page.locator(`${panel} [data-zuno=lyrics-line]`)).toHaveText(["Light on the glass"]);
    await expect(page.locator("[data-zuno=lyrics-toolbar]")).toBeFocused();
  });

  test("ONLINE_DISABLED shows its own text with Try again, which searches again", async ({ page, fake, product }) => {
    await open(page, fake, product, { settings: onlineOn });
    await page.locator(panel).getByRole("button", { name: "Search online…" }).click();
    const results = page.locator("[data-zuno=online-lyrics-results]");
    await expect(results.getByRole("alert")).toHaveText(/Online features are turned off\. Turn them on in Settings → Online\./);
    await page.evaluate(() => {
      const core = (window as unknown as { __ZUNO_FAKE__: { core: { state: { lyrics: { onlineSearchAnswer: unknown } } } } }).__ZUNO_FAKE__.core;
      core.state.lyrics.onlineSearchAnswer = [];
    });
    await results.getByRole("button", { name: "Try again" }).click();
    await expect(results).toContainText("No lyrics found. Try a shorter title or another spelling of the artist.");
    expect(await fake.argsOf("lyrics_online_search")).toHaveLength(2);
    await expect(page.locator("[data-zuno=toast]")).toHaveCount(0);
  });

  test("the Song field keeps what the user typed while a later track row arrives", async ({ page, fake, product }) => {
    await open(page, fake, product, { settings: onlineOn, lyrics: { onlineSearchAnswer: "ONLINE_RATE_LIMITED" } });
    await page.locator(panel).getByRole("button", { name: "Search online…" }).click();
    const song = page.locator(online).getByRole("textbox", { name: "Song" });
    await expect(song).toHaveValue("Glass Field");
    await expect(page.locator(`${online} [data-zuno=online-lyrics-results]`)).toContainText("The online service asked Zuno to slow down.");
    await fake.slow("tracks_by_ids", 1500);
    await fake.reply("tracks_by_ids", [trackRowFixture(7, { title: "Renamed Field", artist: "Tide Lines" })]);
    const before = (await fake.argsOf("tracks_by_ids")).length;
    await fake.emit("library:changed", null);
    await song.fill("");
    await song.pressSequentially("Águas de março");
    await expect.poll(async () => (await fake.argsOf("tracks_by_ids")).length).toBeGreaterThan(before);
    await expect(page.locator("[data-zuno=lyrics-panel]")).toBeVisible();
    await expect(page.getByText("Renamed Field").first()).toBeVisible({ timeout: 10_000 });
    await expect(song).toHaveValue("Águas de março");
    await page.getByRole("button", { name: "Search", exact: true }).click();
    await expect.poll(async () => (await fake.argsOf("lyrics_online_search")).at(-1)).toEqual({ trackId: 7, title: "Águas de março", artist: "Tide Lines" });
  });
});
