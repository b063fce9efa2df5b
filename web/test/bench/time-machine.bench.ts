// The Time Machine and the Library health screen against the fake core, with answers of the
// largest size the core sends: an all-time report of 20 years (240 month bars, the full clock and
// top lists) and a health report at the core's row limits. Timed: from the core's answer to the
// first frame that shows it (the answer held, then released, after a library change asks again),
// from the choice of a new period to the frame that marks the old report busy (its start, and the
// end of its work on the main thread), and from a press on a health tab to the frame that shows
// its panel; and an arrival on the health screen whose report comes while its loading state must
// still show, from the end of that state's shortest showing to the frame with the whole panel.
// With ZUNO_BENCH_TRACE naming a folder, two more rounds of the tabs are recorded in a Chromium
// trace.
import type { Page } from "@playwright/test";

import { expect, test } from "../browser/fixtures";
import { traced } from "./traced-run";

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values: number[]) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} samples)`;
const samples = 20;
const day = 86_400_000;

const trackRow = (id: number) => ({
  id,
  title: `Song ${id}`,
  artist: `Artist ${id % 50}`,
  album: `Album ${id % 80}`,
  albumArtist: null,
  genre: "Rock",
  year: 2000,
  trackNum: 1,
  trackTotal: 10,
  discNum: 1,
  durationMs: 200_000,
  coverHash: "",
  codec: "flac",
  lossless: true,
  liked: false,
  rating: null,
  addedAt: 0,
  unavailable: false,
});

/** Twenty years of plays, a day with plays every day, every clock cell played. */
function twentyYears(plays: number) {
  const first = Math.floor(Date.UTC(2005, 0, 1) / day);
  const last = Math.floor(Date.UTC(2024, 11, 31) / day);
  const days = [];
  for (let d = first; d <= last; d++) days.push({ day: d, plays: 1 + (d % 9), listenMs: (1 + (d % 9)) * 200_000 });
  const top = Array.from({ length: 10 }, (_, i) => i + 1);
  return {
    plays,
    listenMs: plays * 200_000,
    uniqueTracks: 9000,
    uniqueArtists: 800,
    uniqueAlbums: 1500,
    activeDays: days.length,
    longestStreak: days.length,
    currentStreak: 0,
    heatmap: Array.from({ length: 168 }, (_, i) => 1 + ((i * 37) % 400)),
    days,
    topTracks: top.map((i) => ({ track: trackRow(i), plays: 500 - i, listenMs: 0 })),
    topArtists: top.map((i) => ({ artistId: i, name: `Artist ${i}`, plays: 900 - i, listenMs: 0 })),
    topAlbums: top.map((i) => ({ albumId: i, title: `Album ${i}`, albumArtist: `Artist ${i}`, coverHash: null, plays: 700 - i, listenMs: 0 })),
    topGenres: top.map((i) => ({ genreId: i, name: `Genre ${i}`, plays: 1200 - i, listenMs: 0 })),
    discovered: 9000,
    discoveries: top.map((i) => ({ track: trackRow(i), firstPlayedAt: Date.UTC(2024, 0, i) })),
  };
}

const pathOf = (i: number) => `/music/Artist ${i % 50}/Album ${i % 80}/${String(i % 20).padStart(2, "0")} Song ${i}.flac`;

/** A health report with 100 rows in every list (the core's cap), groups of 5 listed copies. */
function fullHealth(missingTotal: number) {
  const rows = Array.from({ length: 100 }, (_, i) => i + 1);
  return {
    roots: Array.from({ length: 4 }, (_, i) => ({
      id: i + 1,
      path: `/music/root ${i + 1}`,
      enabled: true,
      status: i === 3 ? "offline" : "ok",
      lastScanAt: Date.UTC(2024, 5, 1),
      tracks: 25_000,
      missing: 40,
      issues: 12,
      lastScan: { finishedAt: Date.UTC(2024, 5, 1), durationMs: 95_000, filesSeen: 25_100, filesRead: 25_100, filesSaved: 25_000, filesMissing: 40, issues: 12, complete: true },
    })),
    issues: { total: 5_000, rows: rows.map((i) => ({ rootId: 1, path: pathOf(i), reason: "unsupported", detectedAt: Date.UTC(2024, 5, 1) })) },
    missing: { total: missingTotal, rows: rows.map((i) => ({ id: i, title: `Song ${i}`, artist: `Artist ${i % 50}`, path: pathOf(i), missingSince: Date.UTC(2024, 5, 1), sizeBytes: 30_000_000 })) },
    duplicates: {
      total: 2_000,
      extraFiles: 4_000,
      rows: rows.map((g) => ({
        kind: g % 2 === 0 ? "sameFile" : "sameTags",
        total: 7,
        members: Array.from({ length: 5 }, (_, m) => ({ id: g * 10 + m, title: `Song ${g}`, artist: "Artist", path: pathOf(g * 10 + m), durationMs: 200_000, sizeBytes: 30_000_000 })),
      })),
    },
    incomplete: { total: 3_000, noTitle: 1_000, noArtist: 1_500, noAlbum: 2_000, rows: rows.map((i) => ({ id: i, title: i % 3 === 0 ? "" : `Song ${i}`, path: pathOf(i), noTitle: i % 3 === 0, noArtist: true, noAlbum: false })) },
  };
}

/** Waits until the splash has left the page: its exit fades over the screen for a while after the
 * screen is drawn, and a frame measured meanwhile also pays for the fade. */
const splashGone = (page: Page) => expect(page.locator("#splash-screen")).toHaveCount(0, { timeout: 15_000 });

/** Releases the held answer of `command` and gives the time to the first frame where `drawn` holds. */
function releaseAndWatch(page: Page, command: string, selector: string, text: string) {
  return page.evaluate(
    ([name, wanted, shown]) =>
      new Promise<number>((resolve) => {
        const start = performance.now();
        const watch = (time: number) => {
          if (document.querySelector(wanted)?.textContent?.includes(shown)) resolve(time - start);
          else requestAnimationFrame(watch);
        };
        (window as unknown as { __ZUNO_FAKE__: { core: { release(c: string): number } } }).__ZUNO_FAKE__.core.release(name);
        requestAnimationFrame(watch);
      }),
    [command, selector, text] as const,
  );
}

/** Asks again through a library change, holds the answer until it is there, and times it drawn. */
async function answerToDrawn(page: Page, fake: { hold(c: string): Promise<void>; reply(c: string, v: unknown): Promise<void>; emit(e: string, p: unknown): Promise<void>; argsOf(c: string): Promise<unknown[]> }, command: string, answer: unknown, selector: string, text: string) {
  await fake.reply(command, answer);
  await fake.hold(command);
  const before = (await fake.argsOf(command)).length;
  await fake.emit("library:changed", null);
  await expect.poll(async () => (await fake.argsOf(command)).length).toBe(before + 1);
  return releaseAndWatch(page, command, selector, text);
}

test("time machine: a 20-year report from answer to drawn, and a period change to the busy mark", async ({ page, fake, product }) => {
  test.setTimeout(240_000);
  await page.setViewportSize({ width: 1400, height: 900 });
  await fake.beforeLoad("reply", "time_machine_report", twentyYears(100_000));
  await page.goto(`${product}/time-machine?period=all`);
  await expect(page.locator("[data-zuno=time-machine-activity] [data-zuno-part=bar]")).toHaveCount(240, { timeout: 30_000 });
  await splashGone(page);
  const drawn: number[] = [];
  for (let i = 1; i <= samples; i++) {
    const plays = 100_000 + i;
    drawn.push(await answerToDrawn(page, fake, "time_machine_report", twentyYears(plays), "[data-zuno=time-machine-summary] [data-card=plays]", plays.toLocaleString("en")));
  }
  await fake.release();

  // The busy mark's frame is timed twice: at its start (the frame callback that first sees the
  // mark), and when the frame's own work on the main thread is done (style, layout, paint and
  // the hand-over to the compositor: a message posted in that callback runs only after them).
  const busy: number[] = [];
  const busyDone: number[] = [];
  for (let i = 0; i < samples; i++) {
    await page.goto(`${product}/time-machine?period=all`);
    await expect(page.locator("[data-zuno=time-machine-activity] [data-zuno-part=bar]")).toHaveCount(240, { timeout: 30_000 });
    await splashGone(page);
    await fake.hold("time_machine_report");
    await page.getByRole("combobox", { name: "Period" }).click();
    await page.evaluate(() => {
      const marks = window as unknown as { __busyAt?: number; __busyDone?: number };
      delete marks.__busyAt;
      delete marks.__busyDone;
      document.addEventListener(
        "click",
        (event) => {
          const start = event.timeStamp;
          const watch = (time: number) => {
            if (document.querySelector('[data-zuno=time-machine] [aria-busy="true"]')) {
              marks.__busyAt = time - start;
              const after = new MessageChannel();
              after.port1.onmessage = () => (marks.__busyDone = performance.now() - start);
              after.port2.postMessage(null);
            } else requestAnimationFrame(watch);
          };
          requestAnimationFrame(watch);
        },
        { capture: true, once: true },
      );
    });
    await page.getByRole("option", { name: "Last 365 days" }).click();
    const [at, done] = await page.evaluate(() => new Promise<[number, number]>((resolve) => {
      const poll = () => {
        const marks = window as unknown as { __busyAt?: number; __busyDone?: number };
        if (marks.__busyAt === undefined || marks.__busyDone === undefined) requestAnimationFrame(poll);
        else resolve([marks.__busyAt, marks.__busyDone]);
      };
      poll();
    }));
    busy.push(at);
    busyDone.push(done);
    await fake.release();
  }
  console.log(`time machine 20-year report, answer to drawn: ${figures(drawn)}`);
  console.log(`time machine period change to the busy mark drawn: ${figures(busy)}`);
  console.log(`time machine period change to the busy frame's main-thread work done: ${figures(busyDone)}`);
});

test("library health: a report at the row limits from answer to drawn, and tab switches", async ({ page, fake, product }) => {
  test.setTimeout(240_000);
  await page.setViewportSize({ width: 1400, height: 900 });
  await fake.beforeLoad("reply", "library_health_report", fullHealth(9_000));
  await page.goto(`${product}/health`);
  await expect(page.getByRole("list", { name: "Missing files" }).getByRole("listitem")).toHaveCount(100, { timeout: 30_000 });
  await splashGone(page);
  const drawn: number[] = [];
  for (let i = 1; i <= samples; i++) {
    const total = 9_000 + i;
    drawn.push(await answerToDrawn(page, fake, "library_health_report", fullHealth(total), '[data-zuno=library-health] [role="tab"]', total.toLocaleString("en")));
  }
  await fake.release();

  await page.evaluate(() => {
    const probe = window as unknown as { __tabSwitches: number[]; __tabNames: string[] };
    probe.__tabSwitches = [];
    probe.__tabNames = [];
    document.addEventListener(
      "click",
      (event) => {
        const tab = (event.target as Element | null)?.closest('[role="tab"]');
        if (!tab) return;
        const start = event.timeStamp;
        const panel = tab.getAttribute("aria-controls");
        const watch = (time: number) => {
          if (panel && document.getElementById(panel)) {
            probe.__tabSwitches.push(time - start);
            probe.__tabNames.push(tab.textContent ?? "");
          }
          else requestAnimationFrame(watch);
        };
        requestAnimationFrame(watch);
      },
      true,
    );
  });
  const tabs = ["Duplicates", "Unreadable", "Incomplete tags", "Folders", "Missing"];
  for (let round = 0; round < 5; round++) {
    for (const name of tabs) {
      await page.getByRole("tab", { name: new RegExp(`^${name}`) }).click();
      await expect(page.getByRole("tab", { name: new RegExp(`^${name}`) })).toHaveAttribute("aria-selected", "true");
    }
  }
  await expect.poll(() => page.evaluate(() => (window as unknown as { __tabSwitches: number[] }).__tabSwitches.length)).toBe(25);
  const { switches, names } = await page.evaluate(() => {
    const probe = window as unknown as { __tabSwitches: number[]; __tabNames: string[] };
    return { switches: probe.__tabSwitches, names: probe.__tabNames };
  });
  console.log(`library health report at the row limits, answer to drawn: ${figures(drawn)}`);
  console.log(`library health tab switch to the frame with its panel: ${figures(switches)}`);
  for (const name of tabs) {
    const own = switches.filter((_, i) => names[i]?.startsWith(name));
    console.log(`library health tab switch to ${name}: ${figures(own)}`);
  }

  // With ZUNO_BENCH_TRACE: two more rounds of the tabs, recorded.
  await traced(page, "health-tabs", async () => {
    for (let round = 0; round < 2; round++) {
      for (const name of tabs) {
        await page.getByRole("tab", { name: new RegExp(`^${name}`) }).click();
        await expect(page.getByRole("tab", { name: new RegExp(`^${name}`) })).toHaveAttribute("aria-selected", "true");
      }
    }
  });
});

test("library health: an arrival whose report comes while the loading state must still show, from the end of its shortest showing to the drawn panel", async ({ page, fake, product }) => {
  test.setTimeout(240_000);
  await page.setViewportSize({ width: 1400, height: 900 });
  await fake.beforeLoad("reply", "library_health_report", fullHealth(9_000));
  await fake.beforeLoad("hold", "library_health_report");
  // When the skeleton enters the page: its shortest showing (350 ms) starts just before.
  await page.addInitScript(() => {
    const observer = new MutationObserver(() => {
      if (!document.querySelector("[data-zuno=library-health] [data-zuno-part=skeleton]")) return;
      (window as unknown as { __skeletonAt: number }).__skeletonAt = performance.now();
      observer.disconnect();
    });
    document.addEventListener("DOMContentLoaded", () => observer.observe(document.body, { childList: true, subtree: true }));
  });
  const arrive = async () => {
    await page.goto(`${product}/health`);
    await expect(page.locator("[data-zuno=library-health] [data-zuno-part=skeleton]")).toBeVisible({ timeout: 30_000 });
    return page.evaluate(
      () =>
        new Promise<number>((resolve) => {
          const probe = window as unknown as { __skeletonAt: number; __ZUNO_FAKE__: { core: { release(c: string): number } } };
          const watch = (time: number) => {
            const panel = [...document.querySelectorAll("[data-zuno=library-health] [role=tabpanel]")].find((one) => one.getClientRects().length > 0);
            if (panel?.querySelectorAll("[data-zuno-part=row]").length === 100) resolve(time - (probe.__skeletonAt + 350));
            else requestAnimationFrame(watch);
          };
          probe.__ZUNO_FAKE__.core.release("library_health_report");
          requestAnimationFrame(watch);
        }),
    );
  };
  const revealed: number[] = [];
  for (let i = 0; i < samples / 2; i++) revealed.push(await arrive());
  console.log(`library health arrival, the report answered while the loading state shows: its shortest showing's end to the drawn panel: ${figures(revealed)}`);
  // With ZUNO_BENCH_TRACE: one more arrival, recorded.
  await traced(page, "health-arrival", async () => void (await arrive()));
});
