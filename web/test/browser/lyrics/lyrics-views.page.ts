// The lyrics views on the product page against the fake core, the player's position driven by
// the fake core's events: synced lines follow the song and stop following on a wheel turn, the
// lines kept between draws equal a list drawn afresh at the same place, word
// fills rise, the timing popover rolls back a failed change silently, text size and alignment
// write the lyrics settings, the shortcuts open the side panel's tab and the fullscreen view, a
// file is imported in the no-lyrics state, and wrong online lyrics are removed. In the compact
// players the ticker shows the sung line, and entering one closes the fullscreen view.
import type { Page } from "@playwright/test";

import type { EngineStateDTO, Lyrics, LyricsSource } from "../../../ipc/generated/wire-types";
import { defaultFakeState } from "../../fake-core/records";
import { trackRowFixture } from "../../fake-core/track-row-fixture";
import { expect, test, type FakeCoreControl } from "../fixtures";
import { settingsWith, startWith, type SettingsGroups } from "../seeded-settings";

const panel = "[data-zuno=lyrics-panel]";
const line = `${panel} [data-zuno=lyrics-line]`;

const engine = (over: Partial<EngineStateDTO> = {}): EngineStateDTO => ({
  ...defaultFakeState().engineState,
  status: "paused",
  currentTrackId: 7,
  positionMs: 0,
  durationMs: 200_000,
  playlistCount: 1,
  ...over,
});

/** Forty synced lines, one every second from 1 s: "Line 1" to "Line 40". */
const syncedLines: Lyrics = {
  kind: "synced",
  lines: Array.from({ length: 40 }, (_, i) => ({ startMs: (i + 1) * 1000, text: `Line ${i + 1}` })),
  meta: { offsetMs: 0 },
};

/** Two word-timed lines whose words last twenty seconds each. */
const wordLines: Lyrics = {
  kind: "word",
  lines: [
    { startMs: 1000, text: "Slow words here", words: [{ startMs: 1000, text: "Slow " }, { startMs: 21_000, text: "words " }, { startMs: 41_000, text: "here" }] },
    { startMs: 90_000, text: "Later", words: [{ startMs: 90_000, text: "Later" }] },
  ],
  meta: { offsetMs: 0 },
};

interface Scene {
  texts?: Partial<Record<LyricsSource, Lyrics>>;
  settings?: SettingsGroups;
  state?: Partial<EngineStateDTO>;
  importAnswer?: Lyrics;
}

/** Opens the page with track 7 current, its stored lyrics, and the side panel on Lyrics. */
async function open(page: Page, fake: FakeCoreControl, product: string, { texts = {}, settings = {}, state = {}, importAnswer }: Scene = {}) {
  const seeded = settingsWith({ layout: { rightPanelOpen: true, rightPanelTab: "lyrics" }, ...settings });
  await startWith(page, fake, seeded);
  // The fake core holds the same settings, so a group write answers them all back unchanged.
  await page.addInitScript(
    ([stored, answer, all]) => {
      const core = (window as unknown as { __ZUNO_FAKE__: { core: { state: { settings: unknown; lyrics: { tracks: Record<number, unknown>; importAnswer: unknown } } } } }).__ZUNO_FAKE__.core;
      core.state.settings = all;
      core.state.lyrics.tracks[7] = { texts: stored, offsets: {} };
      if (answer) core.state.lyrics.importAnswer = answer;
    },
    [texts, importAnswer ?? null, seeded] as const,
  );
  await fake.beforeLoad("reply", "get_audio_state", engine(state));
  await fake.beforeLoad("reply", "tracks_by_ids", [trackRowFixture(7, { title: "Glass Field" })]);
  await page.goto(`${product}/home`);
}

const moveTo = (fake: FakeCoreControl, positionMs: number, status: EngineStateDTO["status"] = "paused") =>
  fake.emit("audio:state-changed", engine({ positionMs, status }));

test.use({ seed: false });

test.describe("the synced list", () => {
  test("the lit line follows the song; a wheel turn stops following and Back to current line resumes", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { sidecar: syncedLines }, state: { positionMs: 1500 } });
    const first = page.locator(line).first();
    await expect(first).toHaveAttribute("data-state", "active");
    await expect(first).toHaveAttribute("aria-current", "true");
    await expect(first).toHaveAttribute("tabindex", "0");

    await moveTo(fake, 2500);
    await expect(page.locator(`${line}[data-state=active]`)).toHaveText("Line 2");
    await expect(first).toHaveAttribute("data-state", "past");
    await expect(first).not.toHaveAttribute("aria-current");
    await expect(page.locator(`${line}[aria-current=true]`)).toHaveCount(1);
    await expect(page.locator(`${line}[data-state=active]`)).toHaveAttribute("tabindex", "0");

    const pill = page.locator("[data-zuno=lyrics-follow-pill]");
    await expect(pill).toHaveCount(0);
    await page.locator(`${panel} [data-zuno=lyrics-list]`).hover();
    await page.mouse.wheel(0, 400);
    await expect(pill).toHaveText("Back to current line");
    await pill.click();
    await expect(pill).toHaveCount(0);
    await expect(page.locator(`${panel} [data-zuno=lyrics-list]`)).toBeFocused();

    // Pressing a line seeks to its time.
    await page.locator(line, { hasText: "Line 5" }).first().click();
    await expect.poll(() => fake.argsOf("seek_to")).toEqual([{ positionMs: 5000 }]);
  });

  test("Up and Down move between the lines' buttons and stop following", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { sidecar: syncedLines }, state: { positionMs: 3200 } });
    const active = page.locator(`${line}[data-state=active]`);
    await expect(active).toHaveText("Line 3");
    await active.focus();
    await page.keyboard.press("ArrowDown");
    await expect(page.locator(line, { hasText: /^Line 4$/ })).toBeFocused();
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("ArrowUp");
    await expect(page.locator(line, { hasText: /^Line 2$/ })).toBeFocused();
    await expect(page.locator("[data-zuno=lyrics-follow-pill]")).toBeVisible();
  });

  test("after moving through the song the lines are drawn as a fresh list draws them there", async ({ page, fake, product }) => {
    // The rows are kept between draws and redrawn only when their own state changes; the
    // reference is the whole list drawn afresh at the same place.
    const drawn = () =>
      page.locator(`${panel} [data-index]`).evaluateAll((rows) =>
        rows
          .map((row) => {
            // Each row's button as a tree: elements with their attributes (in any order), and texts.
            const describe = (node: Node): string =>
              node instanceof Element
                ? `<${node.localName} ${[...node.attributes].map((attribute) => `${attribute.name}=${attribute.value}`).sort().join(" ")}>${[...node.childNodes].map(describe).join("")}</>`
                : JSON.stringify(node.textContent);
            return [Number((row as HTMLElement).dataset.index), describe(row.querySelector("button")!)] as const;
          })
          .sort((a, b) => a[0] - b[0]),
      );
    const mixed: Lyrics = { ...syncedLines, lines: syncedLines.lines.map((entry, i) => (i % 7 === 3 ? { ...entry, text: " " } : entry)) };
    await open(page, fake, product, { texts: { sidecar: mixed }, state: { positionMs: 1500 } });
    await expect(page.locator(`${line}[data-state=active]`)).toHaveText("Line 1");
    for (const positionMs of [2500, 9200, 4100, 12_500, 12_900, 7000]) {
      await moveTo(fake, positionMs);
      await expect(page.locator(`${line}[data-state=active]`)).toHaveCount(1);
      await expect(page.locator(`${line}[data-state=active]`)).toHaveAttribute("tabindex", "0");
    }
    await expect(page.locator(`${line}[data-state=active]`)).toHaveText("Line 7");
    const moved = await drawn();
    await open(page, fake, product, { texts: { sidecar: mixed }, state: { positionMs: 7000 } });
    await expect(page.locator(`${line}[data-state=active]`)).toHaveText("Line 7");
    const fresh = await drawn();
    const freshByIndex = new Map(fresh);
    const shared = moved.filter(([index]) => freshByIndex.has(index));
    expect(shared.length).toBeGreaterThan(10);
    expect(shared).toEqual(shared.map(([index]) => [index, freshByIndex.get(index)]));
  });

  test("word lyrics fill the active words as they are sung", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { embedded: wordLines }, state: { positionMs: 1200, status: "playing" } });
    const word = page.locator(`${line}[data-state=active] [data-zuno-part=word]`).first();
    await expect(word).toHaveText("Slow ");
    // While playing, the drawn fill is each word's running clip animation, at the word's share,
    // growing as the word is sung; `--p` is left alone meanwhile (a style change every frame).
    const running = () =>
      word.evaluate((element) => element.querySelector(".lyric-word-fill")?.getAnimations().filter((animation) => animation.playState === "running").length ?? 0);
    await expect.poll(running).toBe(1);
    const sung = () =>
      word.evaluate((element) => Number(element.querySelector(".lyric-word-fill")?.getAnimations()[0]?.effect?.getComputedTiming().progress ?? 0));
    await expect.poll(sung).toBeGreaterThan(0);
    const earlier = await sung();
    await expect.poll(sung).toBeGreaterThan(earlier);
    expect(await word.evaluate((element) => (element as HTMLElement).style.getPropertyValue("--p"))).toBe("");
    // Paused further on, the first word is full and the second part-filled, drawn from `--p`.
    await moveTo(fake, 31_000);
    const words = page.locator(`${line}[data-state=active] [data-zuno-part=word]`);
    await expect.poll(() => words.evaluateAll((all) => all.map((element) => (element as HTMLElement).style.getPropertyValue("--p")))).toEqual(["100.0%", "50.0%", "0.0%"]);
    await expect.poll(() => words.evaluateAll((all) => all.map((element) => element.querySelector(".lyric-word-fill")?.getAnimations().length))).toEqual([0, 0, 0]);
    await expect(words.nth(1).locator(".lyric-word-fill")).toHaveCSS("clip-path", "inset(0px 50% 0px 0px)");
  });
});

test.describe("while playing", () => {
  test("the lit line and the compact player's ticker move on by themselves at each line's time", async ({ page, fake, product }) => {
    await open(page, fake, product, {
      texts: { sidecar: syncedLines },
      settings: { general: { compactStart: "square", compactShowLyric: true } },
      state: { positionMs: 1500, status: "playing" },
    });
    const active = page.locator(`${line}[data-state=active]`);
    await expect(active).toHaveText(/^Line [12]$/);
    // No report comes from the core meanwhile: the lines move on from the running position alone.
    await expect(active).toHaveText("Line 3", { timeout: 5000 });
    await expect(page.locator(`${line}[aria-current=true]`)).toHaveCount(1);
    await page.locator("body").press("Control+Shift+M");
    const ticker = page.locator("[data-zuno=mini-player] [data-zuno=lyric-ticker]");
    const shown = Number((await ticker.textContent())?.replace("Line ", ""));
    await expect(ticker).toHaveText(`Line ${shown + 1}`, { timeout: 5000 });
  });

  test("a seek backwards draws the fills of the earlier place, playing and paused", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { embedded: wordLines }, state: { positionMs: 31_000, status: "playing" } });
    const words = page.locator(`${line}[data-state=active] [data-zuno-part=word]`);
    await expect(words).toHaveText(["Slow ", "words ", "here"]);
    const progress = () =>
      words.evaluateAll((all) => all.map((element) => Number(element.querySelector(".lyric-word-fill")?.getAnimations()[0]?.effect?.getComputedTiming().progress ?? -1)));
    // At 31 s the first word is full, the second about half sung and the third not begun.
    await expect.poll(async () => (await progress()).map((p) => (p >= 1 ? "full" : p > 0.4 && p < 0.6 ? "half" : p === 0 ? "none" : p))).toEqual(["full", "half", "none"]);
    // Back to 1.2 s: the first word starts again and the others are empty.
    await moveTo(fake, 1200, "playing");
    await expect.poll(async () => (await progress()).map((p) => (p > 0 && p < 0.1 ? "begun" : p === 0 ? "none" : p))).toEqual(["begun", "none", "none"]);
    // Paused at 31 s and then back at 11 s, `--p` draws the earlier place.
    const written = () => words.evaluateAll((all) => all.map((element) => (element as HTMLElement).style.getPropertyValue("--p")));
    await moveTo(fake, 31_000);
    await expect.poll(written).toEqual(["100.0%", "50.0%", "0.0%"]);
    await moveTo(fake, 11_000);
    await expect.poll(written).toEqual(["50.0%", "0.0%", "0.0%"]);
    await expect(words.nth(0).locator(".lyric-word-fill")).toHaveCSS("clip-path", "inset(0px 50% 0px 0px)");
    await expect(words.nth(1).locator(".lyric-word-fill")).toHaveCSS("clip-path", "inset(0px 100% 0px 0px)");
  });
});

test.describe("the toolbar", () => {
  test("the timing popover moves the song's offset; a failed change goes back without a message", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { sidecar: syncedLines } });
    await page.locator("[data-zuno=lyrics-timing-button]").click();
    const value = page.locator("[data-zuno=lyrics-offset-value]");
    await expect(value).toHaveText("0.0s");
    await expect(page.getByRole("button", { name: "Reset timing" })).toBeDisabled();
    await page.getByRole("button", { name: "Lyrics sooner" }).click();
    await expect(value).toHaveText("+0.1s");
    await page.getByRole("button", { name: "Lyrics sooner" }).click({ modifiers: ["Shift"] });
    await expect(value).toHaveText("+0.6s");
    await expect.poll(() => fake.argsOf("lyrics_set_offset")).toEqual([
      { trackId: 7, source: "sidecar", offsetMs: 100 },
      { trackId: 7, source: "sidecar", offsetMs: 600 },
    ]);

    await fake.hold("lyrics_set_offset");
    await fake.reject("lyrics_set_offset", { code: "DB_SAVE_TRACK_FAILED", message: "disk full", severity: "high", context: null });
    await page.getByRole("button", { name: "Lyrics later" }).click();
    await expect(value).toHaveText("+0.5s");
    await fake.release("lyrics_set_offset");
    await expect(value).toHaveText("+0.6s");
    await expect(page.locator("[data-zuno=toast]")).toHaveCount(0);
    await expect(page.locator("[data-zuno=lyrics-timing-button]")).toHaveClass(/text-primary/);
  });

  test("text size and alignment write the lyrics group; a failure says it couldn't save", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { sidecar: syncedLines } });
    await expect(page.locator(line).first()).toHaveClass(/text-sm/);
    await page.getByRole("button", { name: "Larger text" }).click();
    await expect(page.locator(line).first()).toHaveClass(/text-base/);
    await page.getByRole("button", { name: "Center the lyrics" }).click();
    await expect(page.getByRole("button", { name: "Align the lyrics left" })).toBeVisible();
    await expect(page.locator(line).first()).toHaveClass(/text-center/);
    const writes = async () =>
      (await fake.argsOf("update_settings"))
        .map((args) => (args as { update: { group: string; value: { fontSize: string; alignment: string } } }).update)
        .filter((update) => update.group === "lyrics")
        .map(({ value }) => [value.fontSize, value.alignment]);
    await expect.poll(writes).toEqual([
      ["large", "left"],
      ["large", "center"],
    ]);

    await fake.reject("update_settings", { code: "SETTINGS_INVALID_VALUE", message: "no", severity: "warning", context: null });
    await page.getByRole("button", { name: "Smaller text" }).click();
    await expect(page.getByText("Couldn't save this setting.")).toBeVisible();
    await expect(page.locator(line).first()).toHaveClass(/text-base/);
  });

  test("with online lyrics allowed and lyrics from online, Wrong lyrics removes them and says so", async ({ page, fake, product }) => {
    await open(page, fake, product, {
      texts: { online: syncedLines, embedded: { kind: "plain", lines: [{ text: "Tag words" }], meta: { offsetMs: 0 } } },
      settings: { online: { enabled: true, lyrics: true } },
    });
    const button = page.locator("[data-zuno=lyrics-online-button]");
    await expect(button).toHaveAttribute("aria-label", "Online lyrics (the lyrics shown came from here)");
    await button.click();
    await expect(page.getByText("These lyrics came from LRCLIB.")).toBeVisible();
    await page.locator("[data-zuno=lyrics-wrong-button]").click();
    await expect.poll(() => fake.argsOf("lyrics_online_remove")).toEqual([{ trackId: 7 }]);
    await expect(page.getByText("Lyrics removed. Zuno won't fetch lyrics for this song on its own again; you can still search for them.")).toBeVisible();
    await expect(page.locator(`${panel} [data-zuno=lyrics-line]`)).toHaveText(["Tag words"]);
    await expect(page.locator("[data-zuno=lyrics-toolbar]")).toBeFocused();
    // Left with the tags' plain text, the page asks the core once; the core knows the online text was refused.
    await expect.poll(() => fake.argsOf("lyrics_online_fetch")).toEqual([{ trackId: 7 }]);
  });
});

test.describe("shortcuts and the fullscreen view", () => {
  test("Ctrl+L toggles the panel's Lyrics tab; Ctrl+Shift+L opens fullscreen lyrics, Escape closes it, a press inside does not", async ({ page, fake, product }) => {
    await open(page, fake, product, { texts: { sidecar: syncedLines }, settings: { layout: { rightPanelOpen: true, rightPanelTab: "queue" } }, state: { positionMs: 2100 } });
    await expect(page.locator("[data-zuno=right-panel]")).toBeVisible();
    await expect(page.locator(panel)).toHaveCount(0);
    await page.locator("body").press("Control+l");
    await expect(page.locator(panel)).toBeVisible();
    await expect(page.locator(line).first()).toHaveText("Line 1");
    // The key's read of the song's lyrics is the one the panel draws: asked for once.
    expect(await fake.argsOf("lyrics_get")).toEqual([{ trackId: 7, source: null }]);
    await page.locator("body").press("Control+l");
    await expect(page.locator("[data-zuno=right-panel]")).toHaveCount(0);
    // Closing reads nothing, and opening again draws from the page's copy.
    await page.locator("body").press("Control+l");
    await expect(page.locator(line).first()).toHaveText("Line 1");
    expect(await fake.argsOf("lyrics_get")).toHaveLength(1);
    await page.locator("body").press("Control+l");
    await expect(page.locator("[data-zuno=right-panel]")).toHaveCount(0);

    await page.locator("body").press("Control+Shift+L");
    const karaoke = page.locator("[data-zuno=karaoke]");
    await expect(karaoke).toBeVisible();
    await expect(karaoke).toHaveAttribute("aria-label", "Fullscreen lyrics");
    await expect(karaoke.locator("[data-zuno-part=close]")).toBeFocused();
    await expect(karaoke.locator("[data-zuno-part=line]")).toHaveText("Line 2");
    await expect(karaoke.locator("[data-zuno-part=previous]")).toHaveText("Line 1");
    await expect(karaoke.locator("[data-zuno-part=next]")).toHaveText("Line 3");
    await expect(karaoke.locator("[data-zuno-part=title]")).toHaveText("Glass Field");
    await moveTo(fake, 3100);
    await expect(karaoke.locator("[data-zuno-part=line]")).toHaveText("Line 3");

    await page.mouse.click(20, 300);
    await expect(karaoke).toBeVisible();
    await page.keyboard.press("Tab");
    await expect(karaoke.locator(":focus")).toHaveCount(1);
    await page.keyboard.press("Escape");
    await expect(karaoke).toHaveCount(0);

    // Ctrl+Shift+L closes it too.
    await page.locator("body").press("Control+Shift+L");
    await expect(karaoke).toBeVisible();
    await page.keyboard.press("Control+Shift+L");
    await expect(karaoke).toHaveCount(0);
  });
});

test.describe("the no-lyrics state", () => {
  test("Import .lrc… answered with a file shows Lyrics imported. and its lines; online off sends no lookup and draws no online button", async ({ page, fake, product }) => {
    await open(page, fake, product, { importAnswer: syncedLines, state: { positionMs: 1500 } });
    await expect(page.locator(panel).getByText("No lyrics found")).toBeVisible();
    await expect(page.locator(panel).getByText("Put a .lrc or .txt file with the song's name next to it", { exact: false })).toBeVisible();
    await page.locator(panel).getByRole("button", { name: "Import .lrc…" }).click();
    await expect(page.getByText("Lyrics imported.")).toBeVisible();
    await expect(page.locator(`${line}[data-state=active]`)).toHaveText("Line 1");
    expect(await fake.argsOf("lyrics_import")).toEqual([{ trackId: 7 }]);
    expect(await fake.argsOf("lyrics_online_fetch")).toEqual([]);
    await expect(page.locator("[data-zuno=lyrics-online-button]")).toHaveCount(0);
  });

  test("a failed import says so, with the file error's own text", async ({ page, fake, product }) => {
    await open(page, fake, product);
    await fake.reject("lyrics_import", { code: "LYRICS_FILE_INVALID", message: "not text", severity: "warning", context: null });
    await page.locator(panel).getByRole("button", { name: "Import .lrc…" }).click();
    await expect(page.getByText("Couldn't read this file. Lyrics must be a UTF-8 text file (.lrc or .txt) under 1 MB.")).toBeVisible();
    await expect(page.locator(panel).getByText("No lyrics found")).toBeVisible();
  });
});

test.describe("in the compact players", () => {
  const miniPlayer = (page: Page) => page.locator("[data-zuno=mini-player]");
  const cases: { why: string; start: "bar" | "square" | "strip" | "visualizer"; texts: Partial<Record<LyricsSource, Lyrics>>; showLyric: boolean; ticker: string | null }[] = [
    { why: "the square player shows the sung line", start: "square", texts: { sidecar: syncedLines }, showLyric: true, ticker: "Line 2" },
    { why: "the strip shows it under its title line", start: "strip", texts: { sidecar: syncedLines }, showLyric: true, ticker: "Line 2" },
    { why: "the visualizer player shows it", start: "visualizer", texts: { sidecar: syncedLines }, showLyric: true, ticker: "Line 2" },
    { why: "the bar never shows it", start: "bar", texts: { sidecar: syncedLines }, showLyric: true, ticker: null },
    { why: "plain lyrics have no line to follow", start: "square", texts: { sidecar: { kind: "plain", lines: [{ text: "Words" }], meta: { offsetMs: 0 } } }, showLyric: true, ticker: null },
    { why: "the setting turned off hides it", start: "square", texts: { sidecar: syncedLines }, showLyric: false, ticker: null },
  ];
  for (const { why, start, texts, showLyric, ticker } of cases) {
    test(`the lyric line: ${why}`, async ({ page, fake, product }) => {
      await open(page, fake, product, { texts, settings: { general: { compactStart: start, compactShowLyric: showLyric } }, state: { positionMs: 2100 } });
      await expect(page.locator(panel)).toBeVisible();
      await page.locator("body").press("Control+Shift+M");
      const info = miniPlayer(page).locator("[data-zuno=mini-track-info]");
      await expect(info).toContainText("Glass Field");
      if (ticker === null) {
        await expect(info.locator("[data-zuno=lyric-ticker]")).toHaveCount(0);
      } else {
        await expect(info.locator("[data-zuno=lyric-ticker]")).toHaveText(ticker);
        await moveTo(fake, 3100);
        await expect(info.locator("[data-zuno=lyric-ticker]")).toHaveText("Line 3");
      }
    });
  }

  test("a switch to a compact layout closes the fullscreen lyrics, and the full window does not bring them back", async ({ page, fake, product }) => {
    // The layout the core reports at start comes in only once the fullscreen lyrics are open.
    await fake.beforeLoad("reply", "get_layout_state", { mode: "miniSquare", lastMini: "miniSquare" });
    await fake.beforeLoad("hold", "get_layout_state");
    await open(page, fake, product, { texts: { sidecar: syncedLines }, state: { positionMs: 2100 } });
    await expect(page.locator(panel)).toBeVisible();
    await page.locator("body").press("Control+Shift+L");
    const karaoke = page.locator("[data-zuno=karaoke]");
    await expect(karaoke).toBeVisible();
    await fake.release("get_layout_state");
    await expect(miniPlayer(page)).toBeVisible();
    await expect(karaoke).toHaveCount(0);
    await page.keyboard.press("Control+Shift+M");
    await expect(page.locator("[data-zuno=app-shell]")).toBeVisible();
    await expect(karaoke).toHaveCount(0);
  });
});
