// Starts the program through the driver `runs` times over one empty library and prints the
// median (p50) and p95 of the page's navigation timing (responseEnd, domContentLoaded, load)
// and of its first contentful paint, in milliseconds from navigation start.
// Usage: node bench/web-startup.js <zuno_player> [runs]
import { startDriver } from "../support/driver.js";
import { endProgram, startProgram } from "../support/program.js";
import { waitFor } from "../support/processes.js";
import { makeProfile } from "../support/profile.js";

const [program, runsText = "10"] = process.argv.slice(2);
process.env.ZUNO_PLAYER = program;
const runs = Number(runsText);

const timingScript = `
  const navigation = performance.getEntriesByType("navigation")[0];
  if (!navigation || !(navigation.loadEventEnd > 0)) return null;
  const paint = performance.getEntriesByType("paint").find((e) => e.name === "first-contentful-paint");
  return { responseEnd: navigation.responseEnd, domContentLoaded: navigation.domContentLoadedEventEnd,
           load: navigation.loadEventEnd, firstContentfulPaint: paint ? paint.startTime : null };`;

function percentile(values, p) {
  const sorted = values.filter((v) => v !== null).sort((a, b) => a - b);
  if (sorted.length === 0) return "n/a";
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)].toFixed(1);
}

const profile = makeProfile("bench");
const driver = await startDriver(profile.env);
const samples = [];
try {
  for (let i = 0; i < runs; i++) {
    const run = await startProgram(profile, driver);
    const timing = await waitFor(() => run.client.executeScript(timingScript, []), 30_000, "the load event");
    // The first paint may come only once the window is shown.
    const withPaint = await waitFor(
      async () => {
        const again = await run.client.executeScript(timingScript, []);
        return again?.firstContentfulPaint !== null ? again : false;
      },
      10_000,
      "the first contentful paint",
    ).catch(() => timing);
    samples.push(withPaint);
    const status = await endProgram(profile, run);
    if (status !== 0) throw new Error(`run ${i + 1} ended with status ${status}`);
  }
} finally {
  await driver.stop();
  await profile.remove();
}

console.log(`web start-up through the driver, ${runs} runs, empty library (ms from navigation start)`);
for (const key of ["responseEnd", "domContentLoaded", "load", "firstContentfulPaint"]) {
  const values = samples.map((s) => s[key]);
  console.log(`${key.padEnd(22)} p50 ${percentile(values, 50).padStart(8)}  p95 ${percentile(values, 95).padStart(8)}`);
}
const loads = samples.map((s) => s.load);
console.log(`goal: load within 1000 ms of navigation start; p95 ${percentile(loads, 95)} ms`);
