// Theming in Chromium against the fake core: applying a theme over the Tracks screen, 40 switches
// between two built-in themes, each from a still window (the colour transitions the last one
// started are over) to the frame that paints it, and the frame after it, which gives the held
// transitions back: announced by the core (a settings change, the
// settings refetch, the applier), split at the applier's write; and picked as a user does, a click
// on a theme card in Settings → Appearance (the settings write shows the choice at once). Then
// typing into a 500 KB stylesheet in the Customization editor: each keystroke to the next frame,
// the frame times while the keys arrive (the gaps between animation frames, as the scrolling
// benches take them), and the last key to the checker's report of the new size. With ZUNO_BENCH_TRACE naming a folder,
// six more switches, four picks and a round of typing are each recorded in a Chromium performance trace
// there, and where their main-thread time went is printed by kind, with each typed frame's work.
import type { Page } from "@playwright/test";

import { expect, test } from "../browser/fixtures";
import { traced } from "./traced-run";

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[]) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} samples)`;

interface Probe {
  keys: number[];
  /** The gaps between animation frames' callbacks, and between their frames' start times, while
   * keys arrive (from the round's first key to the frame after its last). */
  frameGaps: number[];
  frameStarts: number[];
  framesStart(): void;
  framesStop(): void;
}

/** Times from the start of a theme change: to the end of the turn in which the applier wrote (its
 * mark on the root's density) and to the callback of the first frame painting the new colours;
 * and the frame after that one, which gives the held transitions back: from its callback to the
 * next frame's. */
interface SwitchMarks {
  written: number;
  painted: number;
  released: number;
}

// The transitions a theme change starts run up to 320 ms: each change starts after them, as a
// user's does (the real-window row waits as long).
const stillWindowMs = 500;

/** Starts a theme change with `begin` (run in the page) and resolves with its marks. */
const timeSwitch = (page: Page, colour: string, begin: "core" | "card", id: string) =>
  page.evaluate(
    ([colour, begin, id]) =>
      new Promise<SwitchMarks>((resolve) => {
        let start = 0;
        let written = 0;
        const observer = new MutationObserver(() => {
          // The applier's turn is over: the density is its last write.
          if (written === 0) written = performance.now();
          if (getComputedStyle(document.documentElement).getPropertyValue("--background").trim() !== colour) return;
          observer.disconnect();
          requestAnimationFrame(() => {
            const painted = performance.now() - start;
            requestAnimationFrame((releasing) =>
              requestAnimationFrame((next) => resolve({ written: written - start, painted, released: next - releasing })),
            );
          });
        });
        observer.observe(document.documentElement, { attributeFilter: ["data-density"] });
        if (begin === "core") {
          const core = (window as unknown as { __ZUNO_FAKE__: { core: { state: { settings: { appearance: Record<string, unknown> } }; emit(e: string, p: unknown): void } } }).__ZUNO_FAKE__.core;
          core.state.settings.appearance = { ...core.state.settings.appearance, activeThemeId: id };
          start = performance.now();
          core.emit("settings:changed", { group: "appearance" });
        } else {
          const card = document.querySelector<HTMLElement>(`[data-zuno="theme-card"][data-theme-id="${id}"]`)!;
          start = performance.now();
          card.click();
        }
      }),
    [colour, begin, id] as const,
  );

/** Switches the active theme through the settings, as the core announces a change made elsewhere. */
const switchTheme = (page: Page, id: string, colour: string) => timeSwitch(page, colour, "core", id);

const switches = [
  ["daybreak", "#f4f6fa"],
  ["rirev", "#161417"],
] as const;

test("theming: applying a theme, and typing into a 500 KB stylesheet", async ({ page, fake, product }) => {
  void fake;
  test.setTimeout(120_000);
  await page.setViewportSize({ width: 1400, height: 900 });
  // Whole rules up to 500 KB.
  const rules: string[] = [];
  for (let n = 0, size = 0; size < 500 * 1024; n++) {
    rules.push(`.rule-${n} { color: #${(n % 4096).toString(16).padStart(3, "0")}; }\n`);
    size += rules[n]!.length;
  }
  const big = rules.join("");
  await page.addInitScript((text: string) => {
    // The big stylesheet only for the editor's part: the theme switches run over the plain page.
    const core = (window as unknown as { __ZUNO_FAKE__: { core: { state: { themes: { global: unknown } } } } }).__ZUNO_FAKE__.core;
    if (location.search.includes("customization")) core.state.themes.global = { status: "ok", text };
    let recording = false;
    const probe: Probe = {
      keys: [],
      frameGaps: [],
      frameStarts: [],
      framesStart() {
        recording = true;
        let last = Number.NaN;
        let lastStart = Number.NaN;
        const step = (frameStart: number) => {
          const now = performance.now();
          if (!Number.isNaN(last)) {
            probe.frameGaps.push(now - last);
            probe.frameStarts.push(frameStart - lastStart);
          }
          last = now;
          lastStart = frameStart;
          if (recording) requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      },
      framesStop() {
        recording = false;
      },
    };
    (window as unknown as { __probe: Probe }).__probe = probe;
    document.addEventListener(
      "keydown",
      (event) => {
        if (!(event.target as Element | null)?.closest('[data-zuno="user-css-editor"] [data-zuno-part="text"]')) return;
        const start = performance.now();
        requestAnimationFrame(() => probe.keys.push(performance.now() - start));
      },
      true,
    );
  }, big);
  await page.goto(`${product}/tracks`);
  await expect(page.locator('[data-zuno="app-shell"]')).toBeVisible({ timeout: 30_000 });

  // Applying, as the core announces it: to the applier's write and to the frame that paints it.
  const applies: number[] = [];
  const writes: number[] = [];
  const painting: number[] = [];
  const releases: number[] = [];
  for (let i = 0; i < 40; i++) {
    const [id, colour] = switches[i % 2]!;
    await page.waitForTimeout(stillWindowMs);
    const marks = await switchTheme(page, id, colour);
    applies.push(marks.painted);
    writes.push(marks.written);
    painting.push(marks.painted - marks.written);
    releases.push(marks.released);
  }
  await traced(page, "theme-apply", async () => {
    for (let i = 0; i < 6; i++) {
      const [id, colour] = switches[i % 2]!;
      await page.waitForTimeout(stillWindowMs);
      await switchTheme(page, id, colour);
    }
  });

  // Picked as a user does: a click on a theme card.
  await page.goto(`${product}/settings?section=appearance`);
  await expect(page.locator('[data-zuno="theme-card"]').first()).toBeVisible({ timeout: 30_000 });
  const picks: number[] = [];
  for (let i = 0; i < 20; i++) {
    const [id, colour] = switches[i % 2]!;
    await page.waitForTimeout(stillWindowMs);
    picks.push((await timeSwitch(page, colour, "card", id)).painted);
  }
  await traced(page, "theme-pick", async () => {
    for (let i = 0; i < 4; i++) {
      const [id, colour] = switches[i % 2]!;
      await page.waitForTimeout(stillWindowMs);
      await timeSwitch(page, colour, "card", id);
    }
  });

  await page.goto(`${product}/settings?section=customization`);
  const editor = page.locator('[data-zuno="user-css-editor"][data-scope="global"]');
  const text = editor.locator('[data-zuno-part="text"]');
  await expect(text).toBeEnabled({ timeout: 30_000 });
  await text.focus();
  await text.press("Control+End");
  const lint = editor.locator('[data-zuno-part="lint"] p').first();
  const lastKeyToLint: number[] = [];
  // Each round adds more than 0.1 KB, so the size line the checker writes changes every round.
  const typed = "a{}".repeat(35);
  for (let round = 0; round < 10; round++) {
    await page.evaluate(() => (window as unknown as { __probe: Probe }).__probe.framesStart());
    await text.pressSequentially(typed, { delay: 20 });
    const start = Date.now();
    // Stopped beside the wait for the checker, which it does not delay.
    const stopped = page.evaluate(() => (window as unknown as { __probe: Probe }).__probe.framesStop());
    // The text is ASCII: its size in bytes is its length, the stylesheet and the keys typed so far.
    const kib = (big.length + typed.length * (round + 1)) / 1024;
    const want = `${Math.round(kib * 10) / 10}`;
    await expect(lint).toContainText(want);
    lastKeyToLint.push(Date.now() - start);
    await stopped;
  }
  const probe = await page.evaluate(() => {
    const { keys, frameGaps, frameStarts } = (window as unknown as { __probe: Probe }).__probe;
    return { keys, frameGaps, frameStarts };
  });
  const typedTrace = await traced(page, "stylesheet-typed", () => text.pressSequentially("a{}".repeat(10), { delay: 20 }));
  console.log(`theme apply, settings change to painted frame (includes the settings refetch): ${figures(applies)}`);
  console.log(`theme apply, settings change to the end of the applier's turn (refetch, render, write): ${figures(writes)}`);
  console.log(`theme apply, from the end of the applier's turn (style recalculation, frame) to the painted frame: ${figures(painting)}`);
  console.log(`theme apply, the frame after the painted one (the held transitions given back), its start to the next frame's: ${figures(releases)}`);
  console.log(`theme apply, a theme card clicked in Settings to painted frame: ${figures(picks)}`);
  console.log(`500 KB stylesheet keystroke to next frame: ${figures(probe.keys)}`);
  console.log(`500 KB stylesheet typing, gaps between animation frames while keys arrive: ${figures(probe.frameGaps)}`);
  console.log(`500 KB stylesheet typing, gaps between those frames' start times: ${figures(probe.frameStarts)}`);
  if (typedTrace) console.log(`500 KB stylesheet typing (traced), main-thread work per frame: ${figures(typedTrace.frameWork)}, processor time ${figures(typedTrace.frameCpu)}`);
  console.log(`500 KB stylesheet last key to the checker's size line: ${figures(lastKeyToLint)}`);
});
