// The playlist tree in Chromium against the fake core, over 1,000 playlists in 150 folders three
// deep: the sidebar drawn after the two lists answer, a folder expanded or collapsed to the next
// frame, the frame times while a playlist is dragged over the tree for 5 s, and a keystroke in the
// playlists screen's filter to the next frame. Each figure is printed as p50 and p95.
import type { Page } from "@playwright/test";

import { expect, test } from "../browser/fixtures";
import { playlistScene, type SceneFolder, type ScenePlaylist } from "../browser/collections/playlist-scene";

const percentile = (values: number[], q: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (name: string, values: number[]) =>
  console.log(`playlist tree ${name}: p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} samples)`);

// 30 top folders, each with 2 subfolders, each of those with 1 more: 150 folders, three deep.
function benchScene() {
  const folders: SceneFolder[] = [];
  for (let top = 0; top < 30; top++) {
    const topId = folders.push({ name: `Folder ${top + 1}` });
    for (let mid = 0; mid < 2; mid++) {
      const midId = folders.push({ name: `Folder ${top + 1}.${mid + 1}`, parentId: topId });
      folders.push({ name: `Folder ${top + 1}.${mid + 1}.1`, parentId: midId });
    }
  }
  const playlists: ScenePlaylist[] = Array.from({ length: 1000 }, (_, i) => ({
    name: `Playlist ${i + 1}`,
    // Every third playlist at the top level, the rest spread over the folders.
    folderId: i % 3 === 0 ? null : (i % folders.length) + 1,
    pinned: i % 97 === 0,
    trackIds: [(i % 20) + 1, ((i + 7) % 20) + 1],
  }));
  return { tracks: 20, folders, playlists };
}

/** Loads `path` (the scene is set and both lists are held on every load, by the init scripts)
 * and waits until the page has asked for both lists. */
async function load(page: Page, product: string, path: string, calls: () => Promise<number>) {
  await page.goto(`${product}${path}`);
  await expect.poll(calls, { timeout: 30_000 }).toBeGreaterThanOrEqual(2);
}

/** Milliseconds from `start` (page time) to the end of the next frame after `ready()` holds. */
const untilFrameAfter = `(start, selector, attribute, value) => new Promise((resolve) => {
  const ready = () => { const found = document.querySelector(selector); return found && (attribute === null || found.getAttribute(attribute) === value); };
  const settle = () => { const channel = new MessageChannel(); channel.port1.onmessage = () => resolve(performance.now() - start); channel.port2.postMessage(null); };
  const step = () => (ready() ? requestAnimationFrame(settle) : requestAnimationFrame(step));
  step();
})`;

/** True once the page has an idle period of 40 ms or more (its start is over: no task, frame or
 * fetched chunk pending), false when none came within 5 s. */
const untilIdle = `new Promise((resolve) => {
  const until = performance.now() + 5000;
  const check = (deadline) => {
    if (deadline.timeRemaining() >= 40) resolve(true);
    else if (performance.now() > until) resolve(false);
    else requestIdleCallback(check);
  };
  requestIdleCallback(check);
})`;

test("playlist tree: sidebar drawn, folder toggled, drag frames, filter keystrokes", async ({ page, fake, product }) => {
  test.setTimeout(600_000);

  await page.setViewportSize({ width: 1400, height: 1000 });
  await playlistScene(page, benchScene());
  await fake.beforeLoad("hold", "playlist_list");
  await fake.beforeLoad("hold", "playlist_folder_list");
  const listCalls = async () => (await fake.calls()).filter((call) => call.command === "playlist_list" || call.command === "playlist_folder_list").length;
  const releaseLists = () => page.evaluate(() => (window as unknown as { __ZUNO_FAKE__: { core: { release(): number } } }).__ZUNO_FAKE__.core.release());

  // The sidebar drawn after the two lists answer: both held until the page asked, then released,
  // once with the page's start still running (its first screen, the chunks it fetches) and once
  // after it, when the answer finds the page idle: the goal's figure is the second, the draw of the
  // sidebar alone; the first adds whatever the start still had to do.
  const drawnStarting: number[] = [];
  const drawnStarted: number[] = [];
  let neverIdle = 0;
  const drawAfterRelease = `(() => {
    const start = performance.now();
    window.__ZUNO_FAKE__.core.release();
    return (${untilFrameAfter})(start, "[data-zuno=sidebar-playlist-entry]", null, null);
  })()`;
  for (let run = 0; run < 30; run++) {
    await load(page, product, "/home", listCalls);
    const settled = run % 2 === 1;
    if (settled && !(await page.evaluate(untilIdle))) neverIdle++;
    (settled ? drawnStarted : drawnStarting).push(await page.evaluate(drawAfterRelease));
  }
  figures("sidebar drawn after the lists answer", drawnStarted);
  figures("sidebar drawn after the lists answer while the page starts", drawnStarting);
  if (neverIdle > 0) console.log(`playlist tree: the page was not idle within 5 s before ${neverIdle} of ${drawnStarted.length} draws`);

  // A folder expanded or collapsed, from the click to the next frame.
  await load(page, product, "/home", listCalls);
  await releaseLists();
  await expect(page.locator("[data-zuno=sidebar-playlist-entry]").first()).toBeVisible({ timeout: 30_000 });
  // The folder toggled is brought into view first: the first folder row in the page's order lies
  // below the view, and toggling it would time a change to rows nobody sees.
  await page.locator("[data-zuno=sidebar-folder-entry]").first().scrollIntoViewIfNeeded();
  await page.waitForTimeout(300);
  const toggles: number[] = [];
  for (let run = 0; run < 40; run++) {
    const expanded = await page.locator("[data-zuno=sidebar-folder-entry]").first().getAttribute("aria-expanded");
    const next = expanded === "true" ? "false" : "true";
    toggles.push(
      await page.evaluate(`(() => {
        const row = document.querySelector("[data-zuno=sidebar-folder-entry]");
        const start = performance.now();
        row.click();
        return (${untilFrameAfter})(start, "[data-zuno=sidebar-folder-entry]", "aria-expanded", ${JSON.stringify(next)});
      })()`),
    );
    // The refetch that the change announced settles before the next toggle.
    await page.waitForTimeout(150);
  }
  figures("folder expanded or collapsed to the next frame", toggles);

  // The drag starts on a page scrolled back to its start, as before the toggles.
  await load(page, product, "/home", listCalls);
  await releaseLists();
  await expect(page.locator("[data-zuno=sidebar-playlist-entry]").first()).toBeVisible({ timeout: 30_000 });

  // Frames while a playlist is dragged over the tree for 5 s.
  const sidebar = (await page.locator("[data-zuno=sidebar-playlists]").boundingBox())!;
  const lifted = (await page.locator("[data-zuno=sidebar-playlist-entry]").nth(3).boundingBox())!;
  await page.mouse.move(lifted.x + lifted.width / 2, lifted.y + lifted.height / 2);
  await page.mouse.down();
  await page.mouse.move(lifted.x + lifted.width / 2, lifted.y + lifted.height / 2 + 10, { steps: 10 });
  await expect(page.locator("[data-zuno=drag-overlay]")).toBeVisible();
  await page.evaluate(() => {
    const probe = { gaps: [] as number[], running: true };
    (window as unknown as { __treeProbe: typeof probe }).__treeProbe = probe;
    let last = performance.now();
    const step = () => {
      const now = performance.now();
      probe.gaps.push(now - last);
      last = now;
      if (probe.running) requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
  const top = Math.max(sidebar.y + 10, 0);
  const bottom = Math.min(sidebar.y + sidebar.height - 10, 980);
  const x = sidebar.x + sidebar.width / 2;
  const sweepEnd = Date.now() + 5_000;
  for (let i = 0; Date.now() < sweepEnd; i++) await page.mouse.move(x + (i % 2) * 20, i % 2 === 0 ? bottom : top, { steps: 40 });
  const gaps = await page.evaluate(() => {
    const held = (window as unknown as { __treeProbe: { gaps: number[]; running: boolean } }).__treeProbe;
    held.running = false;
    return held.gaps.slice(1);
  });
  await page.keyboard.press("Escape");
  await page.mouse.up();
  figures("frames while a playlist is dragged over the tree", gaps);

  // A keystroke in the screen's filter to the next frame.
  await load(page, product, "/playlists", listCalls);
  await releaseLists();
  const filter = page.getByRole("searchbox", { name: "Filter playlists" });
  await expect(filter).toBeVisible({ timeout: 30_000 });
  // The screen's first drawing (grid, sidebar, covers) is over before the first keystroke.
  await expect(page.locator("[data-zuno=playlist-index-tile]").first()).toBeVisible({ timeout: 30_000 });
  await page.evaluate(() => new Promise((resolve) => requestIdleCallback(resolve, { timeout: 2000 })));
  await filter.focus();
  await page.evaluate(() => {
    const marks: number[] = [];
    (window as unknown as { __keyMarks: number[] }).__keyMarks = marks;
    window.addEventListener(
      "keydown",
      (event) => {
        const start = event.timeStamp;
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => marks.push(performance.now() - start);
          channel.port2.postMessage(null);
        });
      },
      { capture: true },
    );
  });
  for (const word of ["playlist 1", "folder", "playlist 99", "list 5"]) {
    for (const character of word) {
      await page.keyboard.press(character === " " ? "Space" : character);
      await page.waitForTimeout(60);
    }
    // Long enough for the address write and the filtered grid.
    await page.waitForTimeout(400);
    await filter.fill("");
    await page.waitForTimeout(400);
  }
  const keys = await page.evaluate(() => (window as unknown as { __keyMarks: number[] }).__keyMarks);
  figures("filter keystroke to the next frame", keys);
  console.log(`playlist tree filter keystroke slowest: ${[...keys].sort((a, b) => b - a).slice(0, 3).map((ms) => ms.toFixed(1)).join(", ")} ms`);
  expect(keys.length).toBeGreaterThan(20);
});
