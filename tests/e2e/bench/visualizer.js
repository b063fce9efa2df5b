// The player bar spectrum's cost in the real program: a fixture tone plays on repeat on the null
// sink at `visualizerFps` `sixty`, and over `seconds` of playback the CPU time (utime + stime
// from /proc) of the web process (the program's WebKitWebProcess child) and of the program
// itself is taken with the spectrum off, on, on without its glow, and in each other style. Prints
// each as a share of one core, each one's difference from off and the threads it comes from
// (utime + stime of /proc/<pid>/task). Goal: at most 5 % of one core.
// Usage: node bench/visualizer.js <zuno_player> [seconds]
import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";

import { startDriver } from "../support/driver.js";
import { addFixtureLibrary, allTracksWindow } from "../support/library.js";
import { invoke, waitForPage, waitForRender } from "../support/page.js";
import { endProgram, startProgram } from "../support/program.js";
import { cpuSeconds, descendants, programOf, sleep, waitFor } from "../support/processes.js";
import { makeProfile } from "../support/profile.js";

const [program, secondsText = "20"] = process.argv.slice(2);
process.env.ZUNO_PLAYER = program;
const seconds = Number(secondsText);

const ticksPerSecond = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }).trim()) || 100;

/** CPU seconds of each thread of `pid` by thread name (threads of one name added up). */
function threadSeconds(pid) {
  const byName = new Map();
  for (const task of readdirSync(`/proc/${pid}/task`)) {
    try {
      const stat = readFileSync(`/proc/${pid}/task/${task}/stat`, "utf8");
      const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      byName.set(name, (byName.get(name) ?? 0) + (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
    } catch {
      // The thread ended while we looked.
    }
  }
  return byName;
}

/** Each thread's share of one core between two readings, in %. */
function threadShares(before, after, wall) {
  const shares = new Map();
  for (const [name, seconds] of after) shares.set(name, (100 * (seconds - (before.get(name) ?? 0))) / wall);
  return shares;
}

const profile = makeProfile("bench-visualizer");
const driver = await startDriver(profile.env);
const rows = [];
try {
  const run = await startProgram(profile, driver);
  const client = run.client;
  await waitForRender(client, "the first page to render");
  await addFixtureLibrary(profile, client);
  const settings = await invoke(client, "get_settings");
  await invoke(client, "update_settings", { update: { group: "appearance", value: { ...settings.appearance, visualizerFps: "sixty" } } });
  const ids = await waitFor(async () => {
    const found = await invoke(client, "tracks_ids", { args: allTracksWindow });
    return found.length > 0 ? found : null;
  }, 60_000, "the scan to list the fixture files", 500);
  await invoke(client, "play_queue", { trackIds: [ids[0]], startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
  for (let i = 0; i < 3 && (await invoke(client, "get_queue_state")).repeatMode !== "one"; i++) await invoke(client, "toggle_repeat");
  const web = await waitFor(() => descendants(run.pid).find((pid) => programOf(pid)?.endsWith("/WebKitWebProcess")), 10_000, "the web process");

  const variants = [
    { name: "spectrum off", on: false, state: { playerBarSpectrum: false } },
    { name: "spectrum on", on: true, state: { playerBarSpectrum: true } },
    { name: "spectrum on, no glow", on: true, state: { playerBarSpectrum: true, presetSettings: { "spectrum-bars": { glow: false } } } },
    ...["mirror-bars", "radial", "waveform", "particles"].map((style) => ({ name: `${style} on`, on: true, state: { playerBarSpectrum: true, placementPresets: { "player-bar": style } } })),
  ];
  for (const { name, on, state } of variants) {
    await client.executeScript("localStorage.setItem('zuno-visualizer-model', JSON.stringify({ state: arguments[0], version: 0 })); return null", [state]);
    await client.refresh();
    await waitForPage(client, "the page to settle after the reload");
    // The player bar may mount its spectrum a little after the page has settled on a busy machine.
    const isShown = () => client.executeScript("return document.querySelector('[data-zuno=player-bar-spectrum] canvas') !== null", []);
    const shown = on ? await waitFor(async () => ((await isShown()) ? true : null), 15_000, "the spectrum to be shown", 100).catch(() => false) : await isShown();
    if (shown !== on) throw new Error(`the spectrum is ${shown ? "shown" : "not shown"} with playerBarSpectrum ${on}`);
    const status = (await invoke(client, "get_audio_state")).status;
    if (status !== "playing") throw new Error(`the tone is ${status}, not playing`);
    await sleep(2000);
    const before = { web: cpuSeconds(web), program: cpuSeconds(run.pid), webThreads: threadSeconds(web), programThreads: threadSeconds(run.pid), at: performance.now() };
    await sleep(seconds * 1000);
    const wall = (performance.now() - before.at) / 1000;
    rows.push({
      name,
      web: (100 * (cpuSeconds(web) - before.web)) / wall,
      program: (100 * (cpuSeconds(run.pid) - before.program)) / wall,
      threads: { web: threadShares(before.webThreads, threadSeconds(web), wall), program: threadShares(before.programThreads, threadSeconds(run.pid), wall) },
    });
  }
  await invoke(client, "pause_track");
  const status = await endProgram(profile, run);
  if (status !== 0) throw new Error(`the program ended with status ${status}`);
} finally {
  await driver.stop();
  await profile.remove();
}

console.log(`visualizer in the program, ${seconds} s of playback at sixty on the null sink (% of one core)`);
for (const row of rows) console.log(`${row.name.padEnd(20)}: web process ${row.web.toFixed(2)} %, program ${row.program.toFixed(2)} %`);
const [off] = rows;
for (const row of rows.slice(1)) {
  const difference = row.web + row.program - (off.web + off.program);
  console.log(`${row.name.padEnd(20)}: ${difference.toFixed(2)} % of one core above no visualizer (goal: at most 5 %)`);
}
// Where a difference comes from: the threads that used at least 0.2 % of a core more than with
// no visualizer (the web process's main thread is named after it, the program's after it).
for (const row of rows.slice(1)) {
  const parts = [];
  for (const side of ["web", "program"]) {
    for (const [name, share] of row.threads[side]) {
      const more = share - (off.threads[side].get(name) ?? 0);
      if (more >= 0.2) parts.push(`${side} ${name} +${more.toFixed(2)}`);
    }
  }
  console.log(`${row.name.padEnd(20)}: by thread ${parts.join(", ") || "nothing above 0.2 %"}`);
}
