// The player bar spectrum's cost in the real program: a fixture tone plays on repeat on the null
// sink at `visualizerFps` `sixty`, and over `seconds` of playback the CPU time (utime + stime
// from /proc) of the web process (the program's WebKitWebProcess child) and of the program
// itself is taken with the spectrum off, on, on without its glow, and in each other style. Prints
// each as a share of one core, each one's difference from off and the threads it comes from
// (utime + stime of /proc/<pid>/task). Goal: at most 5 % of one core. After each measured window a
// short counted one gives the analysis messages, frames and canvas paints a second in the page
// (counted apart, so the counting costs nothing in the measured window).
// ZUNO_BENCH_STYLES (a comma list of words) keeps only the rows whose name holds one of them
// (and the off row); ZUNO_BENCH_ROUNDS runs the rows that many times in one program start, each
// round's differences taken from its own off row.
// Usage: node bench/visualizer.js <zuno_player> [seconds]

import { startDriver } from "../support/driver.js";
import { addFixtureLibrary, allTracksWindow } from "../support/library.js";
import { invoke, waitForPage, waitForRender } from "../support/page.js";
import { endProgram, startProgram } from "../support/program.js";
import { cpuSeconds, descendants, programOf, sleep, threadSeconds, waitFor } from "../support/processes.js";
import { makeProfile } from "../support/profile.js";

const [program, secondsText = "20"] = process.argv.slice(2);
process.env.ZUNO_PLAYER = program;
const seconds = Number(secondsText);
const styleWords = (process.env.ZUNO_BENCH_STYLES ?? "").split(",").filter((word) => word !== "");
const rounds = Math.max(1, Number(process.env.ZUNO_BENCH_ROUNDS ?? "1") || 1);
const countedSeconds = 3;

// Counts the page's analysis frames and messages, the canvas clears (the driver clears before
// every paint), the animation frames in which the page's own callbacks ran, and the time (ms a
// second, timing included) of those callbacks, of their paints (from the clear to the callback's
// end) and of the messages from their first frame's decoding on, and how many frames each message
// held, until `countedRates` reads and
// removes the counters. The web view's clock moves in whole milliseconds, so the times are sums
// of many rounded readings. The bridge is frozen, but it decodes each frame with the page's atob,
// and a message's frames are decoded in one task: the first of them counts a message and a
// microtask ends it.
const startCounting = `
  const counts = { messages: 0, frames: 0, paints: 0, animationFrames: 0, callbackMs: 0, paintMs: 0, messageMs: 0, sizes: {}, since: performance.now() };
  const atob = window.atob;
  const requestFrame = window.requestAnimationFrame;
  let lastFrameTime = -1;
  let paintStart = null;
  window.requestAnimationFrame = function (callback) {
    return requestFrame.call(window, (time) => {
      if (time !== lastFrameTime) {
        lastFrameTime = time;
        counts.animationFrames++;
      }
      const start = performance.now();
      paintStart = null;
      try {
        callback(time);
      } finally {
        const end = performance.now();
        counts.callbackMs += end - start;
        if (paintStart !== null) counts.paintMs += end - paintStart;
        paintStart = null;
      }
    });
  };
  const clearRect = CanvasRenderingContext2D.prototype.clearRect;
  let inMessage = false;
  let size = 0;
  window.atob = function (text) {
    counts.frames++;
    size++;
    if (!inMessage) {
      inMessage = true;
      counts.messages++;
      const start = performance.now();
      queueMicrotask(() => {
        inMessage = false;
        counts.messageMs += performance.now() - start;
        counts.sizes[size] = (counts.sizes[size] ?? 0) + 1;
        size = 0;
      });
    }
    return atob.call(window, text);
  };
  CanvasRenderingContext2D.prototype.clearRect = function (...args) {
    counts.paints++;
    paintStart ??= performance.now();
    return clearRect.apply(this, args);
  };
  window.__benchCounts = { counts, undo: () => {
    window.atob = atob;
    window.requestAnimationFrame = requestFrame;
    CanvasRenderingContext2D.prototype.clearRect = clearRect;
  } };
  return null;`;
const countedRates = `
  const { counts, undo } = window.__benchCounts;
  undo();
  delete window.__benchCounts;
  const wall = (performance.now() - counts.since) / 1000;
  return { messages: counts.messages / wall, frames: counts.frames / wall, paints: counts.paints / wall, animationFrames: counts.animationFrames / wall, callbackMs: counts.callbackMs / wall, paintMs: counts.paintMs / wall, messageMs: counts.messageMs / wall, sizes: counts.sizes };`;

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
  ].filter(({ name }, i) => i === 0 || styleWords.length === 0 || styleWords.some((word) => name.includes(word)));
  const plan = Array.from({ length: rounds }, (_, round) => variants.map((variant) => ({ ...variant, round }))).flat();
  for (const { name, on, state, round } of plan) {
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
    const row = {
      name,
      round,
      web: (100 * (cpuSeconds(web) - before.web)) / wall,
      program: (100 * (cpuSeconds(run.pid) - before.program)) / wall,
      threads: { web: threadShares(before.webThreads, threadSeconds(web), wall), program: threadShares(before.programThreads, threadSeconds(run.pid), wall) },
    };
    await client.executeScript(startCounting, []);
    await sleep(countedSeconds * 1000);
    row.rates = await client.executeScript(countedRates, []);
    rows.push(row);
  }
  await invoke(client, "pause_track");
  const status = await endProgram(profile, run);
  if (status !== 0) throw new Error(`the program ended with status ${status}`);
} finally {
  await driver.stop();
  await profile.remove();
}

console.log(`visualizer in the program, ${seconds} s of playback at sixty on the null sink (% of one core)`);
const label = (row) => (rounds > 1 ? `${row.name} #${row.round + 1}` : row.name).padEnd(rounds > 1 ? 24 : 20);
for (const row of rows) {
  const { messages, frames, paints, animationFrames, callbackMs, paintMs, messageMs, sizes } = row.rates;
  const held = Object.entries(sizes)
    .map(([count, times]) => `${times}×${count}`)
    .join(" ");
  console.log(
    `${label(row)}: web process ${row.web.toFixed(2)} %, program ${row.program.toFixed(2)} %; a second: ${messages.toFixed(1)} messages, ${frames.toFixed(1)} frames, ${paints.toFixed(1)} paints, ${animationFrames.toFixed(1)} animation frames, ${callbackMs.toFixed(1)} ms in their callbacks (${paintMs.toFixed(1)} painting), ${messageMs.toFixed(1)} ms in messages; frames a message ${held || "none"}`,
  );
}
const offOf = (row) => rows.find((other) => other.round === row.round && other.name === rows[0].name);
const measured = rows.filter((row) => row.name !== rows[0].name);
for (const row of measured) {
  const off = offOf(row);
  const difference = row.web + row.program - (off.web + off.program);
  console.log(`${label(row)}: ${difference.toFixed(2)} % of one core above no visualizer (goal: at most 5 %)`);
}
// Where a difference comes from: the threads that used at least 0.2 % of a core more than with
// no visualizer (the web process's main thread is named after it, the program's after it).
for (const row of measured) {
  const off = offOf(row);
  const parts = [];
  for (const side of ["web", "program"]) {
    for (const [name, share] of row.threads[side]) {
      const more = share - (off.threads[side].get(name) ?? 0);
      if (more >= 0.2) parts.push(`${side} ${name} +${more.toFixed(2)}`);
    }
  }
  console.log(`${label(row)}: by thread ${parts.join(", ") || "nothing above 0.2 %"}`);
}
