// The track table in the real window (WebKitGTK) through the driver, over the benchmarks'
// 100,000-track library (a copy of it in the profile): frame times while the table scrolls from
// top to bottom at 100 rows per 16.7 ms and for a second after End and after Home, p50 and p95;
// then, on a warm start with the Tracks screen as the start page, the time from the page's start
// to its first rows drawn (the page's own `tracks-first-rows` mark). The library's root names a
// folder that does not exist here, which a start would find offline and hide every track of (and
// marking 100,000 tracks offline holds the database's writer for seconds, so a settings write
// meanwhile times out); the copy's root is moved to an empty folder of the profile instead, which
// the start finds online and, being empty, leaves the tracks of.
// Usage: node bench/track-table-window.js <zuno_player> <library.db>
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";

import { startDriver } from "../support/driver.js";
import { element, invoke, waitForPage } from "../support/page.js";
import { endProgram, startProgram } from "../support/program.js";
import { waitFor } from "../support/processes.js";
import { makeProfile } from "../support/profile.js";

const [program, library] = process.argv.slice(2);
if (!program || !library) throw new Error("usage: track-table-window.js <zuno_player> <library.db>");
process.env.ZUNO_PLAYER = program;

const table = '[data-zuno="track-table"]';
const percentile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN;
};
const figures = (values) => `p50 ${percentile(values, 0.5).toFixed(1)} ms p95 ${percentile(values, 0.95).toFixed(1)} ms (${values.length} frames)`;

const scrollScript = `
  const done = arguments[arguments.length - 1];
  const box = document.querySelector(arguments[0]);
  const gaps = [];
  const start = performance.now();
  let last = start;
  const step = () => {
    const now = performance.now();
    gaps.push(now - last);
    last = now;
    if (box.scrollTop + box.clientHeight >= box.scrollHeight - 1) return done(gaps.slice(1));
    box.scrollTop = ((now - start) * 5200) / 16.7;
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);`;
const framesScript = `
  const done = arguments[arguments.length - 1];
  const gaps = [];
  let last = performance.now();
  const end = last + arguments[0];
  const step = () => {
    const now = performance.now();
    gaps.push(now - last);
    last = now;
    if (now >= end) return done(gaps.slice(1));
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);`;

async function press(client, key) {
  await client.performActions([{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: key }, { type: "keyUp", value: key }] }]);
  await client.releaseActions();
}

const profile = makeProfile("bench-table");
mkdirSync(join(profile.home, ".config/zuno"), { recursive: true });
const database = join(profile.home, ".config/zuno/library.db");
copyFileSync(library, database);
const root = join(profile.home, "music");
mkdirSync(root);
// The settings' music folder is that root too, so the first-run wizard stays away.
const libraryGroup = JSON.stringify({ path: root, artistSeparators: [";", " / "], coverCacheMb: 500, ledgerSnapshotsKeep: 30, autoBackupHistory: true });
const quoted = (text) => `'${text.replaceAll("'", "''")}'`;
execFileSync("sqlite3", [
  "-cmd",
  ".timeout 10000",
  database,
  `UPDATE library_roots SET path = ${quoted(root)} WHERE id = 1; INSERT INTO settings ("group", json, updated_at) VALUES ('library', ${quoted(libraryGroup)}, 1)`,
]);
const driver = await startDriver(profile.env);
try {
  // First start: every column shown, the Tracks screen as the start page.
  let run = await startProgram(profile, driver);
  let client = run.client;
  await waitForPage(client);
  const settings = await invoke(client, "get_settings");
  const layout = { ...settings.layout, startPage: "tracks", tableColumns: { ...(settings.layout?.tableColumns ?? {}), tracks: ["artist", "album", "year", "genre", "added", "duration"] } };
  await invoke(client, "update_settings", { update: { group: "layout", value: layout } });
  await client.executeScript("location.assign('/tracks')", []);
  await waitForPage(client);
  await waitFor(async () => (await client.findElements("css selector", '[data-zuno="track-row"][data-index="0"]')).length === 1, 30_000, "the first row").catch(async (error) => {
    console.log(`the page shows: ${String(await client.executeScript("return location.pathname + ' | ' + document.body.innerText.slice(0, 400)", [])).replaceAll("\n", " / ")}`);
    throw error;
  });
  const total = Number(await client.executeScript("return document.querySelector(arguments[0]).getAttribute('aria-rowcount')", [table])) - 1;

  await client.setTimeouts(undefined, undefined, 120_000);
  const scrolling = await client.executeAsyncScript(scrollScript, [table]);
  console.log(`scrolling: ${figures(scrolling)}`);
  // The last row, once its page has come.
  const lastRow = `[data-zuno="track-row"][data-index="${total - 1}"]`;
  await waitFor(async () => (await client.findElements("css selector", lastRow)).length === 1, 60_000, "the last row");
  await client.elementClick(await element(client, lastRow));
  const endFrames = client.executeAsyncScript(framesScript, [1000]);
  await press(client, "\uE011"); // Home
  await press(client, "\uE010"); // End
  const afterEnd = await endFrames;
  const homeFrames = client.executeAsyncScript(framesScript, [1000]);
  await press(client, "\uE011");
  const afterHome = await homeFrames;
  const status = await endProgram(profile, run);
  if (status !== 0) throw new Error(`the first run ended with status ${status}`);

  // Warm start: the same profile again, straight to the Tracks screen.
  run = await startProgram(profile, driver);
  client = run.client;
  const firstRows = await waitFor(
    () => client.executeScript("return performance.getEntriesByName('tracks-first-rows')[0]?.startTime ?? null", []),
    30_000,
    "the first rows of the warm start",
  );
  await endProgram(profile, run);

  console.log(`track table in the real window, ${total} rows, every column shown`);
  console.log(`after End: ${figures(afterEnd)}`);
  console.log(`after Home: ${figures(afterHome)}`);
  console.log(`warm start to first rows drawn: ${Number(firstRows).toFixed(0)} ms (goal: 300 ms)`);
} finally {
  await driver.stop();
  profile.remove();
}
