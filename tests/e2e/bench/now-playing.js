// The now-playing view's cost in the real program while it sits idle: the fixture's FLAC "First
// Light" (with its embedded cover, a 4 s tone) or a 4-minute tone with the same cover, as long as
// a song, plays on repeat on the null sink, the view is opened with Ctrl+Shift+N and left until
// its bars have faded, and over `seconds` the CPU time (utime + stime from /proc) of the web
// process (the program's WebKitWebProcess child) and of the program itself is taken for each
// case: the shell alone, the turning record over each background, the record still (cover only,
// peeking, paused, reduced motion) and the artwork layout; then cases that take a part away to
// show its share, and the shell, the record and the cover over the long tone. Goal for the
// turning record: the web process at most 5 % of one core. Prints each case with the load average.
// Usage: node bench/now-playing.js <zuno_player> [seconds] [case names, comma-separated]
import { execFileSync } from "node:child_process";
import { loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { startDriver } from "../support/driver.js";
import { addFixtureLibrary, allTracksWindow, fixtureLibraryOf } from "../support/library.js";
import { invoke, waitForPage, waitForRender } from "../support/page.js";
import { endProgram, startProgram } from "../support/program.js";
import { cpuSeconds, descendants, programOf, sleep, waitFor } from "../support/processes.js";
import { makeProfile } from "../support/profile.js";
import { ctrlShiftN } from "../support/keys.js";

const [program, secondsText = "20", only = ""] = process.argv.slice(2);
process.env.ZUNO_PLAYER = program;
const seconds = Number(secondsText);

const background = (type) => ({ state: { type, customImageId: null, blur: 32, opacity: 35, saturation: 150 }, version: 0 });
const noSeekBars = '[data-zuno="progress-bar"] { display: none !important; }';
const settings = (layout, discStyle = "spinning") => ({ state: { layout, discStyle, infoVisualizerEnabled: false, backgroundVisualizerEnabled: false }, version: 2 });

/**
 * Each case: the stored view settings and background, whether the view is open, playback, reduced
 * motion, and the song: the fixture's 4 s tone, over which both seek bars move on every frame (as
 * if a 4-minute song were played over a bar 60 times wider), or `long`, a 4-minute tone, over which
 * they move a pixel every few hundred ms, as they do for a song.
 */
const cases = [
  { name: "view closed", open: false },
  { name: "vinyl spinning", open: true, view: settings("vinyl"), background: background("cover") },
  { name: "spinning no picture", open: true, view: settings("vinyl"), background: background("none") },
  { name: "spinning paused", open: true, view: settings("vinyl"), background: background("cover"), paused: true },
  { name: "spinning reduced", open: true, view: settings("vinyl"), background: background("cover"), reduced: true },
  { name: "vinyl cover only", open: true, view: settings("vinyl", "cover_only"), background: background("cover") },
  { name: "vinyl peeking", open: true, view: settings("vinyl", "peeking"), background: background("cover") },
  { name: "artwork", open: true, view: settings("artwork"), background: background("cover") },
  // What the turning record's cost is made of: the same view with a part of it taken away. The
  // fixture's tones last a few seconds, so both seek bars (the view's and the player bar's under
  // it) move on every frame: the last two cases take them away to show the record's own share.
  { name: "no controls bar", open: true, view: settings("vinyl"), background: background("cover"), css: '[data-zuno="now-playing"] [data-zuno-part="controls-bar"] { display: none !important; }' },
  { name: "no seek bar", open: true, view: settings("vinyl"), background: background("cover"), css: '[data-zuno="now-playing"] [data-zuno="progress-bar"] { display: none !important; }' },
  { name: "no backdrop filters", open: true, view: settings("vinyl"), background: background("cover"), css: '[data-zuno="now-playing"] * { backdrop-filter: none !important; -webkit-backdrop-filter: none !important; }' },
  { name: "shell hidden", open: true, view: settings("vinyl"), background: background("cover"), css: "#root { visibility: hidden !important; }" },
  { name: "spinning no seek bars", open: true, view: settings("vinyl"), background: background("cover"), css: '[data-zuno="progress-bar"] { display: none !important; }' },
  { name: "cover only no seek bars", open: true, view: settings("vinyl", "cover_only"), background: background("cover"), css: '[data-zuno="progress-bar"] { display: none !important; }' },
  // The same over a song-long tone.
  { name: "long view closed", open: false, song: "long" },
  { name: "long vinyl spinning", open: true, view: settings("vinyl"), background: background("cover"), song: "long" },
  { name: "long cover only", open: true, view: settings("vinyl", "cover_only"), background: background("cover"), song: "long" },
  // The record's own share, taken apart (both seek bars hidden): the disc's canvas, the
  // background's, the label turning under a round clip and a border as it did, the picture left
  // out (the turn's steps still painted), a label a few pixels wide, half and more steps a second,
  // and the page under the view out of the layout, its rendering skipped, or hidden.
  { name: "record no disc", open: true, view: settings("vinyl"), background: background("cover"), css: `${noSeekBars} [data-zuno-part="disc"] > canvas { display: none !important; }` },
  { name: "record no picture", open: true, view: settings("vinyl"), background: background("cover"), css: `${noSeekBars} [data-zuno-part="background-picture"] { display: none !important; }` },
  { name: "record round clip", open: true, view: settings("vinyl"), background: background("cover"), css: `${noSeekBars} :has(> [data-zuno-part="label"]) { border-radius: 9999px !important; border-color: #000 !important; }` },
  { name: "record 20 steps", open: true, view: settings("vinyl"), background: background("cover"), css: `${noSeekBars} [data-zuno-part="label"] { animation-timing-function: steps(240) !important; }` },
  { name: "record hidden picture", open: true, view: settings("vinyl"), background: background("cover"), css: `${noSeekBars} [data-zuno-part="label"] [data-zuno="cover"] { visibility: hidden !important; }` },
  { name: "record small label", open: true, view: settings("vinyl"), background: background("cover"), css: `${noSeekBars} :has(> [data-zuno-part="label"]) { width: 6% !important; }` },
  { name: "record 7.5 steps", open: true, view: settings("vinyl"), background: background("cover"), css: `${noSeekBars} [data-zuno-part="label"] { animation-timing-function: steps(90) !important; }` },
  { name: "record shell gone", open: true, view: settings("vinyl"), background: background("cover"), css: `${noSeekBars} #root { display: none !important; }` },
  { name: "record shell skipped", open: true, view: settings("vinyl"), background: background("cover"), css: `${noSeekBars} #root { content-visibility: hidden !important; }` },
  { name: "record no shell", open: true, view: settings("vinyl"), background: background("cover"), css: `${noSeekBars} #root { visibility: hidden !important; }` },
].filter(({ name }) => only === "" || only.split(",").includes(name));

// A 4-minute tone with the fixture's cover, made beside the fixture files before the scan with
// the fixture generator's own tools.
const longTitle = "Long Light";
function addLongTone(folder) {
  const script = `
import os, sys, tempfile
sys.path.insert(0, sys.argv[1])
import make_fixtures as f
folder = os.path.join(sys.argv[2], "Mira Solen", "Long Sides")
os.makedirs(folder, exist_ok=True)
with tempfile.TemporaryDirectory() as scratch:
    wav = os.path.join(scratch, "long.wav")
    f.run("sox", "-n", "-r", str(f.RATE), "-c", "2", "-b", "16", wav, "synth", "240", "sine", "330", "vol", "0.4")
    path = os.path.join(folder, "01 ${longTitle}.flac")
    f.run("flac", "--silent", "--force", "-o", path, wav)
tags = {"title": "${longTitle}", "artist": "Mira Solen", "albumartist": "Mira Solen", "album": "Long Sides", "tracknumber": "1", "date": "2019", "genre": "Ambient"}
f.tag_flac(path, tags, f.cover_png())
`;
  const generator = join(dirname(fileURLToPath(import.meta.url)), "../fixtures");
  execFileSync("/usr/bin/python3", ["-c", script, generator, folder], { timeout: 60_000 });
}

const profile = makeProfile("bench-now-playing");
const driver = await startDriver(profile.env);
const rows = [];
try {
  const run = await startProgram(profile, driver);
  const client = run.client;
  await waitForRender(client, "the first page to render");
  addLongTone(fixtureLibraryOf(profile).folder);
  await addFixtureLibrary(profile, client);
  const ids = await waitFor(async () => {
    const found = await invoke(client, "tracks_ids", { args: allTracksWindow });
    return found.length > 0 ? found : null;
  }, 60_000, "the scan to list the fixture files", 500);
  const rowsOfLibrary = await invoke(client, "tracks_by_ids", { ids });
  const songs = {
    short: rowsOfLibrary.find((row) => row.title === "First Light" && row.lossless && row.coverHash),
    long: rowsOfLibrary.find((row) => row.title === longTitle && row.coverHash),
  };
  if (!songs.short) throw new Error('the fixture library has no "First Light" with a cover');
  if (!songs.long) throw new Error(`the library has no "${longTitle}" with a cover`);
  let playing = null;
  const play = async (song) => {
    if (playing === song) return;
    await invoke(client, "play_queue", { trackIds: [songs[song].id], startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
    for (let i = 0; i < 3 && (await invoke(client, "get_queue_state")).repeatMode !== "one"; i++) await invoke(client, "toggle_repeat");
    playing = song;
  };
  const web = await waitFor(() => descendants(run.pid).find((pid) => programOf(pid)?.endsWith("/WebKitWebProcess")), 10_000, "the web process");

  for (const entry of cases) {
    await play(entry.song ?? "short");
    await client.executeScript(
      `localStorage.setItem('zuno-now-playing-settings', JSON.stringify(arguments[0]));
       localStorage.setItem('zuno-background-settings', JSON.stringify(arguments[1]));
       return null`,
      [entry.view ?? settings("vinyl"), entry.background ?? background("cover")],
    );
    await client.refresh();
    await waitForPage(client, "the page to settle after the reload");
    if (entry.reduced) await client.executeScript("document.documentElement.setAttribute('data-reduce-motion', 'true'); return null", []);
    const status = (await invoke(client, "get_audio_state")).status;
    if (entry.paused && status === "playing") await invoke(client, "pause_track");
    if (!entry.paused && status !== "playing") await invoke(client, "toggle_play");
    const wanted = entry.paused ? "paused" : "playing";
    await waitFor(async () => (await invoke(client, "get_audio_state")).status === wanted || null, 15_000, `playback ${wanted}`, 100);
    if (entry.open) {
      await client.executeScript("document.activeElement?.blur(); return null", []);
      await client.performActions([{ type: "key", id: "keyboard", actions: ctrlShiftN }]);
      await client.releaseActions();
      await waitFor(() => client.executeScript('return document.querySelector(\'[data-zuno="now-playing"][data-idle]\') !== null', []), 15_000, "the view to go idle", 200);
      // The cover of the layout has loaded (the placeholder costs otherwise).
      await waitFor(
        () => client.executeScript('const image = document.querySelector(\'[data-zuno="now-playing"] [data-zuno-part="layout"] [data-zuno="cover"] img\'); return image?.complete && image.naturalWidth > 0 || null', []),
        15_000,
        "the cover to load",
        200,
      );
    }
    if (entry.css) {
      await client.executeScript("const style = document.createElement('style'); style.textContent = arguments[0]; document.head.append(style); return null", [entry.css]);
    }
    // The bars' fade and the cover's decoding are over.
    await sleep(1000);
    console.log(`measuring ${entry.name} (web process ${web})`);
    const before = { web: cpuSeconds(web), program: cpuSeconds(run.pid), at: performance.now() };
    await sleep(seconds * 1000);
    const wall = (performance.now() - before.at) / 1000;
    const share = { web: (100 * (cpuSeconds(web) - before.web)) / wall, program: (100 * (cpuSeconds(run.pid) - before.program)) / wall };
    // After the CPU reading, how many animation frames the page's main thread turns a second (a
    // loaded machine starves the niced program: its share of a core is then less than it asks).
    const frames = await client.executeScript(
      "return new Promise((resolve) => { let count = 0; const start = performance.now(); const step = (time) => { if (time - start < 2000) { count++; requestAnimationFrame(step); } else resolve(count / 2); }; requestAnimationFrame(step); })",
      [],
    );
    rows.push({ name: entry.name, ...share, frames });
    console.log(`${entry.name.padEnd(24)}: web process ${share.web.toFixed(1)} %, program ${share.program.toFixed(1)} % of one core, ${frames} frames a second; load ${loadavg().map((value) => value.toFixed(2)).join(" ")}`);
  }
  await invoke(client, "pause_track");
  const status = await endProgram(profile, run);
  if (status !== 0) throw new Error(`the program ended with status ${status}`);
} finally {
  await driver.stop();
  await profile.remove();
}

console.log(`the now-playing view idle, ${seconds} s each, on the null sink (% of one core; goal for the turning record: web process at most 5 %)`);
for (const row of rows) console.log(`${row.name.padEnd(24)}: web process ${row.web.toFixed(1)} %, program ${row.program.toFixed(1)} %, ${row.frames} frames a second`);
