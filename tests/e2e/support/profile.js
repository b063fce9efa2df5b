// One test file's profile: a temporary HOME with its own XDG folders, the run's display, runtime
// folder and null sink, the dialog answers file, and what the launcher the driver starts needs
// (the program, and where it keeps the program's exit status); removed at the end.
import { appendFileSync, mkdtempSync, mkdirSync, readFileSync, readdirSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

/**
 * @param {string} name  names the temporary folder
 * @param {{ home?: string }} [options]  `home`: a kept folder to use (made when missing) instead
 *   of a new temporary one, for a benchmark whose library outlives one run
 * @returns {{ home: string, env: Record<string, string>, logs: string, answers: string,
 *   answerDialogs(lines: string[]): void, clearAnswers(): void, remove(): Promise<void> }}
 */
export function makeProfile(name, options = {}) {
  const home = options.home ?? mkdtempSync(join(tmpdir(), `zuno-e2e-${name}-`));
  const config = join(home, ".config");
  const data = join(home, ".local/share");
  const state = join(home, ".local/state");
  for (const folder of [config, data, state]) mkdirSync(folder, { recursive: true });
  const answers = join(home, "dialog-answers.txt");
  writeFileSync(answers, "");

  // The run's own XDG folders are dropped, but XDG_RUNTIME_DIR stays: the null sink's sound
  // server listens there.
  const env = {};
  for (const [key, value] of Object.entries(process.env)) {
    if (value === undefined) continue;
    if (key.startsWith("XDG_") && key !== "XDG_RUNTIME_DIR") continue;
    if (key === "ZUNO_SAFE_MODE" || key === "ZUNO_LOG" || key === "WEBKIT_INSPECTOR_SERVER") continue;
    env[key] = value;
  }
  Object.assign(env, {
    HOME: home,
    XDG_CONFIG_HOME: config,
    XDG_DATA_HOME: data,
    XDG_STATE_HOME: state,
    LANG: "C.UTF-8",
    ZUNO_AUTOMATION_DIALOGS: answers,
    ZUNO_E2E_EXIT_FILE: join(home, "program-exit-status"),
  });
  if (process.env.ZUNO_PLAYER) env.ZUNO_E2E_PROGRAM = realpathSync(process.env.ZUNO_PLAYER);
  return {
    home,
    env,
    logs: join(state, "zuno/logs"),
    answers,
    // The program reads the file again at each dialog and takes the next line it has not taken
    // since it started: a path, or "cancel" (with none left it cancels). Lines are added, and
    // each start of the program begins a new file.
    answerDialogs(lines) {
      appendFileSync(answers, lines.map((line) => `${line}\n`).join(""));
    },
    clearAnswers() {
      writeFileSync(answers, "");
    },
    async remove() {
      // The web view's helper processes outlive the program for a moment and write their caches
      // into the folder meanwhile: they are waited for (and ended after ten seconds) first.
      await endProcessesOfHome(home, 10_000);
      rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };
}

/**
 * The processes other than this one that run with `home` as their HOME: the program, its web
 * view's helpers and the driver all inherit the profile's environment.
 * @param {string} home
 * @returns {number[]}
 */
function processesOfHome(home) {
  const entry = `HOME=${home}`;
  const found = [];
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name) || Number(name) === process.pid) continue;
    try {
      if (readFileSync(`/proc/${name}/environ`, "latin1").split("\0").includes(entry)) found.push(Number(name));
    } catch {
      // Gone meanwhile, or not ours to read.
    }
  }
  return found;
}

/**
 * Waits until no process runs with `home` as its HOME; those left after `ms` are killed.
 * @param {string} home
 * @param {number} ms
 */
async function endProcessesOfHome(home, ms) {
  const deadline = Date.now() + ms;
  while (processesOfHome(home).length > 0 && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  for (const pid of processesOfHome(home)) {
    try {
      process.kill(pid, "SIGKILL");
    } catch {
      // Ended meanwhile.
    }
  }
  const killed = Date.now() + 2_000;
  while (processesOfHome(home).length > 0 && Date.now() < killed) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** What the run needs of the machine: a display and the null sink scripts/test starts. */
export function requireServices() {
  for (const name of ["DISPLAY", "PULSE_SINK", "XDG_RUNTIME_DIR", "ZUNO_PLAYER"]) {
    if (!process.env[name]) throw new Error(`${name} is not set: run the end-to-end tests through ctest under scripts/test`);
  }
}
