// The command palette over the Home screen with every action the shell registers, against the
// fake core: from the Ctrl+K key's event to the frame in which its field has focus (the time its callbacks run) (20
// openings, the first one apart), then each letter of "go to settings" (its spaces typed unmeasured) to the first frame with the
// field's text and the list changed. Each is run at the browser's own speed and with the CPU four
// times slower, as in the real window on a loaded machine. Goals: opening p95 at most 50 ms, a
// letter at most 16.7 ms.
import type { Page } from "@playwright/test";

import { catalogueScene } from "../browser/browse/scene";
import { expect, test, throttleCpu } from "../browser/fixtures";

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[]) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} samples)`;

const dialog = "[data-zuno=command-palette-dialog]";
const field = `${dialog} [data-zuno-part=input]`;

/** From the next key's event to the first frame in which `done` holds. */
function armFrame(page: Page, kind: "open" | "letter", text = "") {
  return page.evaluate(
    ([kind, text, field]) => {
      const marks: { key: number | null; shown: number | null } = { key: null, shown: null };
      (window as unknown as { __marks: typeof marks }).__marks = marks;
      const list = document.querySelector(`${field.split(" ")[0]} [role=listbox]`);
      let changed = kind === "open";
      const observer = new MutationObserver(() => {
        if (marks.key !== null) changed = true;
      });
      if (list) observer.observe(list, { childList: true, subtree: true, characterData: true });
      document.addEventListener("keydown", (event) => (marks.key = event.timeStamp), { capture: true, once: true });
      const done = () => {
        const focused = document.activeElement?.matches(field) ?? false;
        if (kind === "open") return focused;
        return focused && (document.activeElement as HTMLInputElement).value === text && changed;
      };
      // The time the frame's callbacks run, just before it is drawn: a frame may start before the key.
      const frame = () => {
        if (marks.key !== null && done()) {
          marks.shown = performance.now();
          observer.disconnect();
          return;
        }
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    },
    [kind, text, field] as const,
  );
}

async function measured(page: Page): Promise<number> {
  const handle = await page.waitForFunction(() => {
    const marks = (window as unknown as { __marks: { key: number | null; shown: number | null } }).__marks;
    return marks.shown !== null && marks.key !== null ? marks.shown - marks.key : null;
  });
  return (await handle.jsonValue()) as number;
}

async function round(page: Page, label: string) {
  const openings: number[] = [];
  for (let i = 0; i < 21; i++) {
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await armFrame(page, "open");
    await page.keyboard.press("Control+k");
    openings.push(await measured(page));
    await page.keyboard.press("Escape");
    await expect(page.getByRole("dialog", { name: "Command palette" })).toHaveCount(0);
  }
  const letters: number[] = [];
  for (let pass = 0; pass < 3; pass++) {
    await page.keyboard.press("Control+k");
    await expect(page.locator(field)).toBeFocused();
    const word = "go to settings";
    for (let i = 0; i < word.length; i++) {
      // A trailing space leaves the trimmed query, and so the list, as it was.
      if (word[i] === " ") {
        await page.keyboard.press("Space");
        await expect(page.locator(field)).toHaveValue(word.slice(0, i + 1));
        continue;
      }
      await armFrame(page, "letter", word.slice(0, i + 1));
      await page.keyboard.press(word[i]!);
      letters.push(await measured(page));
    }
    await page.keyboard.press("Escape");
    await expect(page.getByRole("dialog", { name: "Command palette" })).toHaveCount(0);
  }
  console.log(`palette ${label} Ctrl+K to the focused field: first ${openings[0]?.toFixed(1)} ms, then ${figures(openings.slice(1))} (goal: p95 <= 50)`);
  console.log(`palette ${label} a letter to the updated list: ${figures(letters)} (goal: <= 16.7)`);
}

test("palette: Ctrl+K to its field, and a letter to its list", async ({ page, fake, product }) => {
  test.setTimeout(180_000);
  void fake;
  await page.setViewportSize({ width: 1400, height: 1000 });
  await catalogueScene(page, { tracks: 30, albums: 3, artists: 5 });
  await page.goto(`${product}/home`);
  await expect(page.locator("[data-zuno=app-shell]")).toBeVisible({ timeout: 20_000 });
  await expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 15_000 });
  await round(page, "at speed");
  const restore = await throttleCpu(page, 4);
  await round(page, "CPU/4");
  await restore();
});
