// The album and artist pages of the product page over the fake core, with the page's CPU slowed
// four times (near the program's own window on an ordinary machine): arrivals from the Settings
// screen through the page's history, timed from the click's event time to the first animation
// frame with the way back and to the first frame with the content (an album's songs, an artist's
// header), as the program's screens benchmark times them. A frame is timed when its callbacks run,
// not by the time the browser hands them: Chromium's is the frame's begin, which can lie before
// a long task that ran ahead of it. The first arrival asks the core; the
// others are drawn from the cached answer. The album has 12 songs and 24 more by its artist; the
// artist 40 albums, 10 top songs and 400 songs. With ZUNO_BENCH_TRACE naming a folder, one more
// arrival at each page is recorded in a Chromium performance trace there, and where its
// main-thread time went is printed by kind.
import { join } from "node:path";
import type { Page } from "@playwright/test";

import { trackRowFixture } from "../fake-core/track-row-fixture";
import { catalogueScene } from "../browser/browse/scene";
import { expect, test, throttleCpu } from "../browser/fixtures";
import { traceBreakdown } from "./trace-breakdown";
import type { AlbumRowDto } from "../../ipc/generated/wire-types";

const tracePath = process.env.ZUNO_BENCH_TRACE;
const traceCategories = ["devtools.timeline", "disabled-by-default-devtools.timeline", "disabled-by-default-devtools.timeline.frame", "blink.user_timing", "v8.execute"];
const arrivals = 20;
const artists = 211;

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)] ?? Number.NaN;
};
const figures = (values: number[]) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms`;

const albumRow = (albumId: number): AlbumRowDto => ({
  albumId,
  album: `Album ${String(albumId).padStart(5, "0")}`,
  artist: "Artist 0001",
  artistId: 1,
  coverHash: "",
  year: 1970 + (albumId % 50),
  trackCount: 12,
  durationMs: 12 * 200_000,
});
const albumSongs = Array.from({ length: 12 }, (_, i) =>
  trackRowFixture(i + 1, { title: `Song 1.${i + 1}`, artist: "Artist 0001", album: "Album 00001", trackNum: i + 1, trackTotal: 12, discNum: 1, lossless: true, codec: "flac" }),
);
const topTracks = Array.from({ length: 10 }, (_, i) => ({
  track: trackRowFixture(i * artists * 10 + 1, { title: `Song ${i + 1}`, artist: "Artist 0001", album: `Album ${String(i * artists + 1).padStart(5, "0")}` }),
  plays: 50 - i,
}));

// An arrival at `path` through the page's history, as a link the router follows: the click's event
// time, then each frame until both selectors have shown.
const arrive = (page: Page, path: string, first: string, content: string) =>
  page.evaluate(
    ([to, firstSelector, contentSelector]) =>
      new Promise<{ first: number; content: number }>((resolve) => {
        const link = document.createElement("a");
        link.href = to;
        link.style.display = "none";
        const marks = { click: 0, first: -1, content: -1 };
        link.addEventListener("click", (event) => {
          event.preventDefault();
          link.remove();
          marks.click = event.timeStamp;
          const frame = () => {
            const time = performance.now();
            if (marks.first < 0 && document.querySelector(firstSelector)) marks.first = time;
            if (marks.content < 0 && document.querySelector(contentSelector)) marks.content = time;
            if (marks.first < 0 || marks.content < 0) requestAnimationFrame(frame);
            else resolve({ first: marks.first - marks.click, content: marks.content - marks.click });
          };
          requestAnimationFrame(frame);
          history.pushState({ ...history.state, __TSR_index: ((history.state as { __TSR_index?: number } | null)?.__TSR_index ?? 0) + 1, key: String(Math.random()) }, "", to);
        });
        document.body.append(link);
        link.click();
      }),
    [path, first, content] as const,
  );

const leave = async (page: Page) => {
  await page.locator('[data-zuno="top-bar"] button[aria-label="Settings"]').click();
  await expect(page.locator("[data-zuno=settings]")).toBeVisible();
};

const pages = [
  { name: "album page", path: "/albums/1", first: '[data-zuno="album-detail"] [data-zuno-part="back"]', content: '[data-zuno="album-detail"] [data-zuno="album-track"]' },
  { name: "artist page", path: "/artists/1", first: '[data-zuno="artist-detail"] [data-zuno-part="back"]', content: '[data-zuno="artist-detail"] [data-zuno-part="hero"]' },
];

test("album and artist pages: from the click to the drawn content, CPU slowed four times", async ({ page, fake, product }) => {
  test.setTimeout(240_000);
  void fake;
  await page.setViewportSize({ width: 1400, height: 900 });
  await catalogueScene(page, {
    tracks: 100_000,
    albums: 40 * artists,
    artists,
    albumPages: { 1: { tracks: albumSongs, moreByArtist: Array.from({ length: 24 }, (_, i) => albumRow((i + 1) * artists + 1)), playCount: 12 } },
    artistPages: { 1: { topTracks, playCount: 400 } },
  });
  await page.goto(`${product}/settings`);
  await expect(page.locator("[data-zuno=settings]")).toBeVisible({ timeout: 30_000 });
  const unthrottle = await throttleCpu(page, 4);

  for (const target of pages) {
    const firstPaint: number[] = [];
    const content: number[] = [];
    for (let i = 0; i < arrivals; i++) {
      await leave(page);
      const marks = await arrive(page, target.path, target.first, target.content);
      firstPaint.push(marks.first);
      content.push(marks.content);
    }
    console.log(`${target.name}: first arrival (asks the core) first paint ${firstPaint[0]!.toFixed(1)} ms, content ${content[0]!.toFixed(1)} ms`);
    console.log(`${target.name}: ${arrivals - 1} arrivals from the cache, first paint ${figures(firstPaint.slice(1))} | content ${figures(content.slice(1))}`);
    console.log(`${target.name}: all ${arrivals} arrivals, content ${figures(content)}`);
    expect(content).toHaveLength(arrivals);

    const browser = page.context().browser();
    if (tracePath && browser) {
      await leave(page);
      const file = join(tracePath, `${target.name.replace(" ", "-")}.json`);
      await browser.startTracing(page, { path: file, categories: traceCategories });
      await arrive(page, target.path, target.first, target.content);
      await browser.stopTracing();
      const { totals, top } = traceBreakdown(file);
      const kinds = Object.entries(totals).map(([kind, ms]) => `${kind} ${ms.toFixed(1)}`).join(", ");
      console.log(`${target.name} trace, main-thread ms of one arrival: ${kinds}`);
      console.log(`${target.name} trace, most own time (ms): ${top.map(([name, ms]) => `${name} ${ms.toFixed(1)}`).join(", ")}`);
    }
  }
  await unthrottle();
  console.log("album and artist page goal: content p95 <= 70 ms after the click");
});
