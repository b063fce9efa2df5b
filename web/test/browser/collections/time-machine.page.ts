// The Time Machine on the product page against the fake core's report of a generated history: the
// private session notice, a period change that keeps the old report marked busy, the chart and
// table views, playing a top song, and quick typing into a custom date while the core is slow.
import type { Page } from "@playwright/test";

import { expect, test, typeFastOnSlowCpu } from "../fixtures";
import { settingsWith, startWith } from "../seeded-settings";
import { listeningScene } from "./listening-scene";

const screen = "[data-zuno=time-machine]";
const busyReport = `${screen} [aria-busy="true"]`;
// Track 5 three times, track 9 twice, track 2 once, over the last few days.
const plays: [number, number, number][] = [
  [5, 0, 9],
  [5, 1, 21],
  [5, 2, 21],
  [9, 1, 8],
  [9, 3, 22],
  [2, 40, 12],
];

async function open(page: Page, product: string, search = "") {
  await listeningScene(page, { tracks: 50, plays });
  await page.goto(`${product}/time-machine${search}`);
  await expect(page.locator(`${screen} [data-zuno=time-machine-summary]`)).toBeVisible({ timeout: 15_000 });
}

async function choosePeriod(page: Page, label: string) {
  await page.getByRole("combobox", { name: "Period" }).click();
  await page.getByRole("option", { name: label }).click();
}

test.describe("the private session", () => {
  test.use({ seed: false });

  test("shows its notice above the period picker, with a way to the settings", async ({ page, fake, product }) => {
    await startWith(page, fake, settingsWith({ playback: { privateSession: true } }));
    await open(page, product);
    const notice = page.locator(`${screen} [data-zuno-part=private-session]`);
    await expect(notice).toContainText("Private session is on");
    await expect(notice.getByRole("link", { name: "Open settings" })).toHaveAttribute("href", /\/settings$/);
    const above = await notice.evaluate((element) => {
      const picker = document.querySelector("[data-zuno=time-machine-period]")!;
      return Boolean(element.compareDocumentPosition(picker) & Node.DOCUMENT_POSITION_FOLLOWING);
    });
    expect(above).toBe(true);
  });
});

test("without a private session there is no notice", async ({ page, fake, product }) => {
  void fake;
  await open(page, product);
  await expect(page.locator(`${screen} [data-zuno-part=private-session]`)).toHaveCount(0);
});

test("a period change keeps the old report, marked busy, until the new one arrives", async ({ page, fake, product }) => {
  await open(page, product, "?period=week");
  await expect(page.locator(`${screen} [data-card=plays]`)).toContainText("5");
  await fake.hold("time_machine_report");
  await choosePeriod(page, "All time");
  await expect(page.locator(busyReport)).toHaveCount(1);
  // The user sees the mark: the old report fades while it waits, and is whole again after.
  const report = page.locator(`${screen} [data-zuno=time-machine-summary]`).locator("..");
  const opacity = () => report.evaluate((element) => getComputedStyle(element).opacity);
  await expect.poll(opacity).toBe("0.6");
  await expect(page.locator(`${screen} [data-card=plays]`)).toContainText("5");
  expect(new URL(page.url()).searchParams.get("period")).toContain("all");
  await fake.release("time_machine_report");
  await expect(page.locator(busyReport)).toHaveCount(0);
  await expect.poll(opacity).toBe("1");
  await expect(page.locator(`${screen} [data-card=plays]`)).toContainText("6");
  // All time shows no discoveries.
  await expect(page.locator("[data-zuno=time-machine-discoveries]")).toHaveCount(0);
  const ranges = await fake.argsOf("time_machine_report");
  expect(ranges.at(-1)).toEqual({ args: { fromMs: null, toMs: null } });
});

test("each chart swaps for a real table and back", async ({ page, fake, product }) => {
  void fake;
  await open(page, product, "?period=week");
  const activity = page.locator("[data-zuno=time-machine-activity]");
  await expect(activity.getByRole("heading", { name: "Plays per day" })).toBeVisible();
  await expect(activity.getByRole("img", { name: /^Plays per day\. Peak: 2 plays\./ })).toBeVisible();
  await expect(activity.locator("[data-zuno-part=bar]")).toHaveCount(7);
  await activity.getByRole("button", { name: "Show as table" }).click();
  const table = activity.getByRole("table", { name: "Plays by date" });
  await expect(table.locator("tbody tr")).toHaveCount(7);
  await expect(activity.getByRole("img")).toHaveCount(0);
  await activity.getByRole("button", { name: "Show as chart" }).click();
  await expect(activity.getByRole("table")).toHaveCount(0);

  const clock = page.locator("[data-zuno=time-machine-clock]");
  // One image for the keyboard and the screen reader, not 168 stops.
  const grid = clock.getByRole("img", { name: /^Plays by weekday and hour\. The busiest time is / });
  await expect(grid).toBeVisible();
  await expect(grid.locator("[data-zuno-part=cell]")).toHaveCount(168);
  await expect(grid.locator("[tabindex]")).toHaveCount(0);
  await clock.getByRole("button", { name: "Show as table" }).click();
  const clockTable = clock.getByRole("table", { name: "Plays by weekday and hour" });
  await expect(clockTable.locator("tbody tr")).toHaveCount(7);
  await expect(clockTable.locator("thead th")).toHaveCount(24);
});

test("a top song's play button plays that song alone", async ({ page, fake, product }) => {
  await open(page, product, "?period=week");
  const songs = page.locator("[data-zuno=time-machine-top-tracks]");
  await expect(songs.locator("[data-zuno-part=item]").first()).toContainText("Track 5");
  await songs.getByRole("button", { name: "Play Track 5" }).click();
  await expect.poll(() => fake.argsOf("play_queue")).toEqual([{ trackIds: [5], startIndex: 0, source: { kind: "tracks", id: null, label: "Top songs" } }]);
});

test("a custom period without dates asks for them and counts every play", async ({ page, fake, product }) => {
  await open(page, product, "?period=custom");
  await expect(page.getByText("Pick a first and a last day. Until you do, every play counts.")).toBeVisible();
  expect((await fake.argsOf("time_machine_report")).at(-1)).toEqual({ args: { fromMs: null, toMs: null } });
  // The period select comes first for the keyboard, then the two dates.
  await page.getByRole("combobox", { name: "Period" }).focus();
  await page.keyboard.press("Tab");
  await expect(page.getByRole("textbox", { name: "From" })).toBeFocused();
  await page.keyboard.press("Tab");
  await expect(page.getByRole("textbox", { name: "To" })).toBeFocused();
});

test('"2024-03-01" typed fast into From on a slow page stays whole and asks from that local midnight', async ({ page, fake, product }) => {
  test.setTimeout(60_000);
  await page.addInitScript(() => {
    (window as unknown as { __ZUNO_FAKE__: { core: { slow(command: string, ms: number): void } } }).__ZUNO_FAKE__.core.slow("time_machine_report", 2000);
  });
  await listeningScene(page, { tracks: 50, plays });
  await page.goto(`${product}/time-machine?period=custom`);
  const from = page.getByRole("textbox", { name: "From" });
  await from.click();
  const unthrottle = await typeFastOnSlowCpu(page, from, "2024-03-01");
  await expect(from).toHaveValue("2024-03-01");
  await unthrottle();
  const midnight = await page.evaluate(() => new Date(2024, 2, 1).getTime());
  await expect.poll(async () => (await fake.argsOf("time_machine_report")).at(-1), { timeout: 15_000 }).toEqual({ args: { fromMs: midnight, toMs: null } });
  // The slow answers arrive after the typing: the field still holds what was typed.
  await expect(page.locator(`${screen} [data-zuno=time-machine-summary]`)).toBeVisible({ timeout: 15_000 });
  await expect(from).toHaveValue("2024-03-01");
});
