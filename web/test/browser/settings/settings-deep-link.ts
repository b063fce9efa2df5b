// Deep links into the settings screen on the page's paused clock: opening one, and the section it
// names being scrolled to, focused and highlighted for 1600 ms.
import type { Locator, Page } from "@playwright/test";

import { clockRounds, expect, pauseClock } from "../fixtures";

/** One frame of the screen's loop on the test's clock. */
export const frameMs = 16;
// A loaded machine may take a while to load the page and the screen's chunk.
export const screenShows = { timeout: 20_000 };

/** The settings screen with these search parameters (JSON-encoded, as the router writes them). */
export const settingsUrl = (product: string, search: Record<string, string>) =>
  `${product}/settings?${new URLSearchParams(Object.entries(search).map(([key, value]) => [key, JSON.stringify(value)])).toString()}`;

/** Moves the paused clock in small steps until the screen shows (the fake core answers a task later). */
export async function openOnClock(page: Page, url: string) {
  await pauseClock(page);
  await page.goto(url);
  await expect
    .poll(async () => {
      await page.clock.runFor(1);
      return page.locator("[data-zuno=settings]").count();
    }, { ...screenShows, ...clockRounds })
    .toBe(1);
}

/** The section is highlighted within frames, focused, scrolled to the top of the main area, and
 * loses its highlight after 1600 ms. */
export async function expectDeepLinkedSection(page: Page, section: Locator) {
  await expect
    .poll(async () => {
      await page.clock.runFor(frameMs);
      return section.getAttribute("data-highlight");
    }, { ...screenShows, ...clockRounds })
    .toBe("true");
  await expect(section).toBeFocused();
  // Scrolled to the top of the main area, within the section's scroll margin.
  const offset = await section.evaluate((element) => {
    const main = element.closest("[data-zuno=main]") as HTMLElement;
    return { scrolled: main.scrollTop, top: element.getBoundingClientRect().top - main.getBoundingClientRect().top };
  });
  expect(offset.scrolled).toBeGreaterThan(0);
  expect(offset.top).toBeGreaterThanOrEqual(0);
  expect(offset.top).toBeLessThan(40);

  await page.clock.runFor(1600 - frameMs - 1);
  await expect(section).toHaveAttribute("data-highlight", "true");
  await page.clock.runFor(frameMs + 2);
  await expect(section).not.toHaveAttribute("data-highlight");
}
