import type { Page } from "@playwright/test";

import { expect, test } from "../fixtures";

/** Opens the fonts row with `text`, the sans family set as given, and returns the faces fetched. */
async function facesFetched(page: Page, gallery: string, text: string, family: string | null): Promise<string[]> {
  const fetched: string[] = [];
  page.on("request", (request) => {
    const name = /\/([a-z-]+)-wght-normal-[^/]*\.woff2$/.exec(request.url())?.[1];
    if (name) fetched.push(name);
  });
  if (family !== null) {
    await page.addInitScript((value) => {
      document.addEventListener("DOMContentLoaded", () =>
        document.documentElement.style.setProperty("--font-family-sans", value),
      );
    }, family);
  }
  await page.goto(`${gallery}/fonts?text=${encodeURIComponent(text)}`);
  await expect(page.locator("#text")).toHaveText(text);
  await page.evaluate(() => document.fonts.ready);
  return fetched.sort();
}

test.describe("the web fonts", () => {
  const inter = '"Inter", ui-sans-serif, sans-serif';

  test("English text in Inter fetches only its latin face", async ({ page, fake, gallery }) => {
    void fake;
    expect(await facesFetched(page, gallery, "Play the whole album", inter)).toEqual(["inter-latin"]);
  });

  test("text with ă and đ fetches the latin-ext face too", async ({ page, fake, gallery }) => {
    void fake;
    expect(await facesFetched(page, gallery, "Mă đi", inter)).toEqual(["inter-latin", "inter-latin-ext"]);
  });

  test("with no family set no face is fetched", async ({ page, fake, gallery }) => {
    void fake;
    expect(await facesFetched(page, gallery, "Mă đi and more", null)).toEqual([]);
  });
});

test("the default stacks trimmed to the families held draw text as the whole stacks do", async ({ page, fake, gallery }) => {
  void fake;
  await page.goto(`${gallery}/fonts?stacks`);
  const stacks = JSON.parse(await page.locator("#stacks").innerText()) as { property: string; whole: string; held: string; widths: [string, number, number][] }[];
  expect(stacks.map(({ property }) => property)).toEqual(["--font-stack-sans", "--font-stack-mono"]);
  for (const { whole, held, widths } of stacks) {
    expect(whole.endsWith(held.split(", ").at(-1) ?? "")).toBe(true);
    for (const [style, wholeWidth, heldWidth] of widths) expect({ style, width: heldWidth }).toEqual({ style, width: wholeWidth });
  }
});
