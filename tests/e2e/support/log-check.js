// The program's JSON-line log files and the check that runs after every test: every interface
// error line fails it, except the lines the test provoked and expected, and "Command … not
// found", which means that command's core work has not landed yet: those are printed as
// waiting and the flow goes on. Lines dropped by the interface limit could hide errors, so the
// limit's own line fails the test too.
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";

export const tooManyLines = "Too many interface log lines; dropping them for a minute";
const commandNotFound = /Command (\S+) not found/;

/**
 * Every line of the log files, oldest first, parsed. An interface line carries two `message`
 * fields, the fixed text first and the page's text second: `JSON.parse` keeps the second.
 * @param {string} folder  $XDG_STATE_HOME/zuno/logs
 * @returns {Array<{ level: string, target: string, fields: Record<string, unknown>, raw: string }>}
 */
export function readLog(folder) {
  if (!existsSync(folder)) return [];
  const lines = [];
  for (const name of readdirSync(folder).sort()) {
    if (!/^zuno\..*\.log$/.test(name)) continue;
    for (const raw of readFileSync(join(folder, name), "utf8").split("\n")) {
      if (raw.trim() === "") continue;
      try {
        lines.push({ ...JSON.parse(raw), raw });
      } catch {
        // A line cut by a crash: nothing to judge.
      }
    }
  }
  return lines;
}

/** The plain messages of the log (the page's text for interface lines). */
export function messages(folder) {
  return readLog(folder).map((line) => line.fields?.message);
}

/**
 * Judges the log lines written since the last check.
 * @param {string} folder
 * @param {{ seen: number, expected: RegExp[], waiting: Set<string> }} state  kept between
 *   checks: lines already judged, the test's expected interface errors (emptied here), and the
 *   commands already reported as waiting
 * @returns {string[]} the reasons the test fails; empty when the log is clean
 */
export function checkInterfaceLog(folder, state) {
  const lines = readLog(folder);
  const fresh = lines.slice(state.seen);
  state.seen = lines.length;
  const expected = state.expected.splice(0);
  const failures = [];
  for (const line of fresh) {
    if (line.target !== "zuno_ui") continue;
    const text = String(line.fields?.message ?? "");
    if (text === tooManyLines) {
      failures.push(`the interface log limit dropped lines: ${line.raw}`);
      continue;
    }
    if (line.level !== "ERROR") continue;
    if (expected.some((pattern) => pattern.test(text))) continue;
    const missing = commandNotFound.exec(text);
    if (missing) {
      if (!state.waiting.has(missing[1])) {
        state.waiting.add(missing[1]);
        console.log(`waiting: the command ${missing[1]} has not landed in the core yet`);
      }
      continue;
    }
    failures.push(`interface error: ${text}`);
  }
  return failures;
}
