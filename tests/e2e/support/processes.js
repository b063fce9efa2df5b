// Processes seen through /proc: the descendants of a process we started (the driver's children
// are not ours to wait for), their programs, environments and CPU time, and polling helpers.
import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync, readlinkSync } from "node:fs";

/** The parent of every process now running. @returns {Map<number, number>} pid → parent pid */
function parentsOfAll() {
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      // The command name may hold spaces and brackets: the fields follow its last ")".
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
    } catch {
      // Ended while we looked.
    }
  }
  return parents;
}

/** Process ids of every descendant of `pid`. @param {number} pid @returns {number[]} */
export function descendants(pid) {
  const parents = parentsOfAll();
  const found = [];
  const frontier = [pid];
  while (frontier.length > 0) {
    const parent = frontier.pop();
    for (const [child, ppid] of parents) {
      if (ppid === parent) {
        found.push(child);
        frontier.push(child);
      }
    }
  }
  return found;
}

/** The program a process runs, or null once it has ended. @param {number} pid */
export function programOf(pid) {
  try {
    return readlinkSync(`/proc/${pid}/exe`);
  } catch {
    return null;
  }
}

/** Whether `pid` still runs (a zombie counts as ended). @param {number} pid */
export function isRunning(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return stat.slice(stat.lastIndexOf(")") + 2)[0] !== "Z";
  } catch {
    return false;
  }
}

/** A process's environment. @param {number} pid @returns {Record<string, string>} */
export function environmentOf(pid) {
  try {
    const env = {};
    for (const item of readFileSync(`/proc/${pid}/environ`, "utf8").split("\0")) {
      const at = item.indexOf("=");
      if (at > 0) env[item.slice(0, at)] = item.slice(at + 1);
    }
    return env;
  } catch {
    return {};
  }
}

/** The descendant of `ancestor` that runs `program` (a real path), or null. */
export function findDescendant(ancestor, program) {
  return descendants(ancestor).find((pid) => programOf(pid) === program) ?? null;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Polls `probe` until it gives a value other than undefined, null or false.
 * @template T
 * @param {() => T | Promise<T>} probe
 * @param {number} timeoutMs
 * @param {string} what  named in the failure
 * @returns {Promise<T>}
 */
export async function waitFor(probe, timeoutMs, what, intervalMs = 50) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await probe();
    if (last !== undefined && last !== null && last !== false) return last;
    if (Date.now() > deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(intervalMs);
  }
}

const ticksPerSecond = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }).trim()) || 100;

/** CPU seconds a process has used: its utime and stime. @param {number} pid */
export function cpuSeconds(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  // After the name: state is field 3, utime 14 and stime 15 (1-based over the whole line).
  return (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
}

/** CPU seconds of each thread of `pid` by thread name (threads of one name added up). */
export function threadSeconds(pid) {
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
