import type { Page } from "@playwright/test";

import { expect, test } from "../fixtures";

const box = (page: Page, id: string) =>
  page.locator(`#${id}`).evaluate((element) => {
    const { width, height } = element.getBoundingClientRect();
    return { width, height };
  });

const rootToken = (page: Page, name: string) =>
  page.evaluate((token) => getComputedStyle(document.documentElement).getPropertyValue(token).trim(), name);

const motion = (page: Page) =>
  page.locator("#moving").evaluate((element) => {
    const style = getComputedStyle(element);
    return { transition: style.transitionDuration, animation: style.animationDuration };
  });

const setRoot = (page: Page, name: string, value: string | null) =>
  page.evaluate(
    ([attribute, to]) => {
      const root = document.documentElement;
      if (to === null) root.removeAttribute(attribute as string);
      else root.setAttribute(attribute as string, to);
    },
    [name, value] as const,
  );

test.describe("the stylesheet's tokens", () => {
  test("density changes rows and covers at once, and the default is comfortable", async ({ page, fake, gallery }) => {
    void fake;
    await page.goto(`${gallery}/stylesheet`);
    expect(await box(page, "row")).toMatchObject({ height: 44 });
    expect(await box(page, "cover")).toEqual({ width: 160, height: 160 });
    await setRoot(page, "data-density", "compact");
    expect(await box(page, "row")).toMatchObject({ height: 32 });
    expect(await box(page, "cover")).toEqual({ width: 128, height: 128 });
    await setRoot(page, "data-density", "spacious");
    expect(await box(page, "row")).toMatchObject({ height: 56 });
    await setRoot(page, "data-density", "comfortable");
    expect(await box(page, "cover")).toEqual({ width: 160, height: 160 });
  });

  test("a base size of 18px scales every rem size by 18/16", async ({ page, fake, gallery }) => {
    void fake;
    await page.goto(`${gallery}/stylesheet`);
    await page.evaluate(() => document.documentElement.style.setProperty("--font-size-base", "16px"));
    const before = await box(page, "rem-box");
    const row = await box(page, "row");
    await page.evaluate(() => document.documentElement.style.setProperty("--font-size-base", "18px"));
    const after = await box(page, "rem-box");
    expect(before).toEqual({ width: 160, height: 40 });
    expect(after).toEqual({ width: 180, height: 45 });
    expect((await box(page, "row")).height).toBeCloseTo((row.height * 18) / 16, 3);
  });

  test("the system's reduced motion zeroes the durations", async ({ page, fake, gallery }) => {
    void fake;
    await page.goto(`${gallery}/stylesheet`);
    expect(await rootToken(page, "--duration")).toBe(".2s");
    expect(await motion(page)).toEqual({ transition: "0.2s", animation: "0.12s" });
    await page.emulateMedia({ reducedMotion: "reduce" });
    expect(await Promise.all(["--duration-fast", "--duration", "--duration-slow"].map((t) => rootToken(page, t)))).toEqual([
      "0s", "0s", "0s",
    ]);
    expect(await motion(page)).toEqual({ transition: "1e-05s", animation: "1e-05s" });
  });

  test("the root attribute alone reduces motion too", async ({ page, fake, gallery }) => {
    void fake;
    await page.emulateMedia({ reducedMotion: "no-preference" });
    await page.goto(`${gallery}/stylesheet`);
    await setRoot(page, "data-reduce-motion", "true");
    expect(await rootToken(page, "--duration-slow")).toBe("0s");
    expect(await motion(page)).toEqual({ transition: "1e-05s", animation: "1e-05s" });
    await setRoot(page, "data-reduce-motion", "false");
    expect(await rootToken(page, "--duration-slow")).toBe(".32s");
  });
});
