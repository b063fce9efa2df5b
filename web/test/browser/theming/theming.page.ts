// The theme and the user's stylesheets in the product page against the fake core: the theme sheet
// and the hand-over from the start-up script, density, shadows, the fallback without constructed
// sheets, and safe mode with its banner.
import { expect, test } from "../fixtures";
import { activateTheme, adoptedTexts, inlineThemeProperties, rootComputed, sheetProperty, themingScene } from "./theming-scene";

const shell = "[data-zuno=app-shell]";

test("switching the active theme rewrites the theme sheet, keeps the root's inline style clear and sets the density", async ({ page, fake, product }) => {
  void fake;
  await themingScene(page, { themeChanges: { "high-contrast": { density: "compact" } } });
  await page.goto(product);
  await expect(page.locator(shell)).toBeVisible({ timeout: 15_000 });

  // The start-up script's inline theme has been handed over to the sheet.
  await expect.poll(() => sheetProperty(page, "--background")).toBe("#161417");
  expect(await inlineThemeProperties(page)).toEqual([]);
  await expect(page.locator("html")).toHaveAttribute("data-density", "comfortable");
  expect(await rootComputed(page, "--elevation-md")).not.toBe("none");

  // Every apply sets the density again, even when it does not change: count the writes.
  await page.evaluate(() => {
    const counter = window as unknown as { densityWrites: number };
    counter.densityWrites = 0;
    new MutationObserver((records) => (counter.densityWrites += records.length)).observe(document.documentElement, { attributeFilter: ["data-density"] });
  });

  await activateTheme(page, "high-contrast");
  await expect.poll(() => sheetProperty(page, "--background")).toBe("#000000");
  await expect(page.locator("html")).toHaveAttribute("data-density", "compact");
  expect(await rootComputed(page, "--elevation-md")).toBe("none");
  expect(await rootComputed(page, "--row-height")).toBe("2rem");
  expect(await rootComputed(page, "color-scheme")).toBe("dark");

  // Back to a theme with shadows: the elevations it set are gone, so the stylesheet's return.
  await activateTheme(page, "daybreak");
  await expect.poll(() => sheetProperty(page, "--background")).toBe("#f4f6fa");
  expect(await sheetProperty(page, "--elevation-md")).toBe("");
  expect(await rootComputed(page, "--elevation-md")).toBe("0 4px 10px -2px #0000004d");
  expect(await rootComputed(page, "color-scheme")).toBe("light");
  await expect(page.locator("html")).toHaveAttribute("data-density", "comfortable");

  await activateTheme(page, "linen");
  await expect.poll(() => sheetProperty(page, "--background")).toBe("#f6f1e7");
  expect(await page.evaluate(() => (window as unknown as { densityWrites: number }).densityWrites)).toBeGreaterThanOrEqual(3);
  expect(await inlineThemeProperties(page)).toEqual([]);
  // The theme sheet comes first of the three, after whatever else is adopted.
  expect((await adoptedTexts(page)).slice(-3)[0]).toContain("--background: #f6f1e7");
});

test("a theme change paints its colours at once, starting no transition, and gives the transitions back after its frame", async ({ page, fake, product }) => {
  void fake;
  await themingScene(page, {});
  await page.goto(product);
  await expect(page.locator(shell)).toBeVisible({ timeout: 15_000 });
  await expect.poll(() => sheetProperty(page, "--background")).toBe("#161417");
  // The splash's own fade is over, so any transition running after the change is the change's.
  await expect(page.locator("#splash-screen")).toHaveCount(0);

  // An element of the shell whose colour transitions, its colour in the frame after the change
  // was written, and its transition as it was before.
  const watch = () =>
    page.evaluate(
      () =>
        new Promise<{ transition: string; atOnce: string; marked: boolean; started: string[] }>((resolve) => {
          const element = [...document.querySelectorAll<HTMLElement>("[data-zuno=app-shell] *")].find((candidate) => {
            const style = getComputedStyle(candidate);
            return style.transitionDuration.split(",").some((duration) => parseFloat(duration) > 0) && /color|all/.test(style.transitionProperty);
          })!;
          element.setAttribute("data-watched", "");
          const transition = `${getComputedStyle(element).transitionProperty} ${getComputedStyle(element).transitionDuration}`;
          const observer = new MutationObserver(() => {
            observer.disconnect();
            const marked = document.documentElement.hasAttribute("data-theme-changing");
            // Every transition the change started, on any element: the hold must leave none.
            const started = () =>
              document
                .getAnimations()
                .filter((animation): animation is CSSTransition => animation instanceof CSSTransition)
                .map((animation) => `${(animation.effect as KeyframeEffect | null)?.target?.className} ${animation.transitionProperty}`);
            requestAnimationFrame(() => resolve({ transition, atOnce: getComputedStyle(element).color, marked, started: started() }));
          });
          observer.observe(document.documentElement, { attributeFilter: ["data-density"] });
        }),
    );
  const watched = watch();
  await activateTheme(page, "daybreak");
  const { transition, atOnce, marked, started } = await watched;
  expect(marked).toBe(true);
  expect(started).toEqual([]);
  await expect(page.locator("html")).not.toHaveAttribute("data-theme-changing");
  const after = await page.evaluate(() => {
    const element = document.querySelector("[data-watched]")!;
    const style = getComputedStyle(element);
    return { transition: `${style.transitionProperty} ${style.transitionDuration}`, color: style.color };
  });
  // The colour painted in the change's frame is the one it ends with, and the transition is back.
  expect(atOnce).toBe(after.color);
  expect(after.transition).toBe(transition);
});

test("a theme change's frames skip the contents of a closed kept dialog, never an open one, and style them again once the page is idle", async ({ page, fake, product }) => {
  void fake;
  await themingScene(page, {});
  await page.goto(`${product}/tracks`);
  await expect(page.locator(shell)).toBeVisible({ timeout: 15_000 });
  await expect.poll(() => sheetProperty(page, "--background")).toBe("#161417");
  const palette = page.locator("[data-zuno=command-palette-dialog]");
  // The palette is put in the page, closed, once the page is idle; the playlist import dialog's
  // buttons have colour transitions.
  await expect(palette).toHaveAttribute("data-kept-closed", "", { timeout: 15_000 });
  await expect(page.locator("[data-zuno=playlist-import-dialog]")).toHaveAttribute("data-kept-closed", "");

  // The palette panel's content-visibility in the change's frame.
  const inChangeFrame = () =>
    page.evaluate(
      () =>
        new Promise<string>((resolve) => {
          const observer = new MutationObserver(() => {
            observer.disconnect();
            resolve(getComputedStyle(document.querySelector("[data-zuno=command-palette-dialog]")!).contentVisibility);
          });
          observer.observe(document.documentElement, { attributeFilter: ["data-density"] });
        }),
    );
  const panelVisibility = () => palette.evaluate((panel) => getComputedStyle(panel).contentVisibility);

  // Every transition started from here on: the contents styled late must start none either.
  await page.evaluate(() => {
    const started: string[] = [];
    (window as unknown as { startedTransitions: string[] }).startedTransitions = started;
    document.addEventListener("transitionrun", (event) => started.push(`${(event.target as Element).className} ${event.propertyName}`));
  });
  const closedChange = inChangeFrame();
  await activateTheme(page, "daybreak");
  expect(await closedChange).toBe("hidden");
  await expect(page.locator("html")).not.toHaveAttribute("data-theme-settling");
  await expect(page.locator("html")).not.toHaveAttribute("data-theme-changing");
  expect(await panelVisibility()).toBe("visible");
  expect(await page.evaluate(() => (window as unknown as { startedTransitions: string[] }).startedTransitions)).toEqual([]);

  await page.keyboard.press("Control+k");
  await expect(palette).not.toHaveAttribute("data-kept-closed");
  const openChange = inChangeFrame();
  await activateTheme(page, "rirev");
  expect(await openChange).toBe("visible");
});

test("another piece replacing the adopted sheets gets the three back at the end", async ({ page, fake, product }) => {
  await themingScene(page, { global: { status: "ok", text: "body { outline: 1px solid rgb(9, 8, 7); }" } });
  await page.goto(product);
  await expect(page.locator(shell)).toBeVisible({ timeout: 15_000 });
  await expect.poll(() => page.evaluate(() => getComputedStyle(document.body).outlineColor)).toBe("rgb(9, 8, 7)");

  await page.evaluate(() => {
    const other = new CSSStyleSheet();
    other.replaceSync("body { color: rgb(1, 1, 1); }");
    document.adoptedStyleSheets = [other];
    // The next use of the sheets: custom.css changed on disk.
    const core = (window as unknown as { __ZUNO_FAKE__: { core: { state: { themes: { global: unknown } } } } }).__ZUNO_FAKE__.core;
    core.state.themes.global = { status: "ok", text: "body { outline: 1px solid rgb(7, 8, 9); }" };
  });
  await fake.emit("appearance:changed", null);
  await expect.poll(async () => (await adoptedTexts(page)).length).toBe(4);
  const texts = await adoptedTexts(page);
  expect(texts[0]).toContain("rgb(1, 1, 1)");
  expect(texts[1]).toContain("--background");
  expect(texts[2]).toContain("rgb(7, 8, 9)");
  expect(texts[3]).toBe("");
});

test("without constructed sheets the theme goes inline and the theme's stylesheet follows custom.css", async ({ page, fake, product }) => {
  await themingScene(page, {
    noConstructedSheets: true,
    global: { status: "ok", text: "body { outline: 2px solid rgb(4, 5, 6); }" },
    perTheme: { rirev: { status: "ok", text: "body { outline-color: rgb(7, 8, 9); }" } },
  });
  await page.goto(product);
  await expect(page.locator(shell)).toBeVisible({ timeout: 15_000 });
  const order = () => page.evaluate(() => [...document.head.querySelectorAll("style[data-zuno=user-css]")].map((element) => element.id));
  await expect.poll(order).toEqual(["zuno-user-css", "zuno-user-css-theme"]);
  expect(await page.evaluate(() => getComputedStyle(document.body).outlineColor)).toBe("rgb(7, 8, 9)");
  expect(await page.evaluate(() => document.documentElement.style.getPropertyValue("--background"))).toBe("#161417");

  // A new custom.css is appended again, and the theme's element again after it.
  await page.evaluate(() => {
    const core = (window as unknown as { __ZUNO_FAKE__: { core: { state: { themes: { global: unknown } } } } }).__ZUNO_FAKE__.core;
    core.state.themes.global = { status: "ok", text: "body { outline: 3px solid rgb(4, 5, 6); }" };
  });
  await fake.emit("appearance:changed", null);
  await expect.poll(() => page.evaluate(() => getComputedStyle(document.body).outlineWidth)).toBe("3px");
  expect(await order()).toEqual(["zuno-user-css", "zuno-user-css-theme"]);
  // The last styling elements of the head (module preloads the page adds later carry no styles).
  const styling = "style, link[rel=stylesheet]";
  expect(await page.evaluate((selector) => [...document.head.querySelectorAll(selector)].slice(-2).map((element) => element.id), styling)).toEqual([
    "zuno-user-css",
    "zuno-user-css-theme",
  ]);
  expect(await page.evaluate(() => getComputedStyle(document.body).outlineColor)).toBe("rgb(7, 8, 9)");

  // A theme without shadows, then one with: the elevations go inline and come off again.
  await activateTheme(page, "high-contrast");
  await expect.poll(() => page.evaluate(() => document.documentElement.style.getPropertyValue("--elevation-sm"))).toBe("none");
  await activateTheme(page, "rirev");
  await expect.poll(() => page.evaluate(() => document.documentElement.style.getPropertyValue("--elevation-sm"))).toBe("");
});

test("safe mode shows the banner and the default theme without user CSS; leaving it brings both back", async ({ page, fake, product }) => {
  await themingScene(page, {
    safeMode: true,
    global: { status: "ok", text: "body { outline: 3px solid rgb(1, 2, 3); }" },
  });
  await page.addInitScript(() => {
    const core = (window as unknown as { __ZUNO_FAKE__: { core: { state: { settings: { appearance: Record<string, unknown> } | null } } } }).__ZUNO_FAKE__.core;
    if (core.state.settings) core.state.settings.appearance.activeThemeId = "daybreak";
  });
  await page.goto(product);
  const banner = page.locator("[data-zuno=safe-mode-banner]");
  await expect(banner).toBeVisible({ timeout: 15_000 });
  await expect(banner).toHaveAttribute("role", "alert");
  await expect(banner.locator("[data-zuno-part=message]")).toHaveText("Safe mode: your custom theme and CSS are off for this session.");
  await expect.poll(() => sheetProperty(page, "--background")).toBe("#161417");
  expect(await page.evaluate(() => getComputedStyle(document.body).outlineStyle)).toBe("none");

  // The banner's button is the first stop of the shell's tab order.
  await page.locator("body").focus();
  await page.keyboard.press("Tab");
  await expect(banner.getByRole("button", { name: "Leave safe mode" })).toBeFocused();

  await banner.getByRole("button", { name: "Leave safe mode" }).click();
  await expect(banner).toHaveCount(0);
  await expect.poll(() => sheetProperty(page, "--background")).toBe("#f4f6fa");
  await expect.poll(() => page.evaluate(() => getComputedStyle(document.body).outlineColor)).toBe("rgb(1, 2, 3)");
  expect(await fake.argsOf("safe_mode_exit")).toEqual([{}]);
});
