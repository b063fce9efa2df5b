// The real program under the driver: a session that starts it with `--automation`, and the end
// of that session, which stops the program itself first (the driver may kill it before it has
// shut down) and deletes the session only once it has ended cleanly.
import { existsSync, readFileSync, rmSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { newSession } from "./driver.js";
import { messages } from "./log-check.js";
import { findDescendant, isRunning, waitFor } from "./processes.js";

const launcher = join(dirname(fileURLToPath(import.meta.url)), "program-launcher.sh");

/**
 * @param {ReturnType<import("./profile.js").makeProfile>} profile
 * @param {Awaited<ReturnType<import("./driver.js").startDriver>>} driver
 */
export async function startProgram(profile, driver) {
  // The driver was started with the profile's environment, which names both.
  const program = profile.env.ZUNO_E2E_PROGRAM;
  const exitFile = profile.env.ZUNO_E2E_EXIT_FILE;
  rmSync(exitFile, { force: true });
  // The new program takes its dialogs' answers from the first line on.
  profile.clearAnswers();
  const before = messages(profile.logs).length;
  const client = await newSession(driver, launcher, ["--automation"]);
  const pid = await waitFor(() => findDescendant(driver.busPid, program), 10_000, "the program's process");
  return { client, pid, exitFile, firstLine: before };
}

/**
 * SIGTERM to the program, then its last lines and exit status 0, then the session's end.
 * @param {ReturnType<import("./profile.js").makeProfile>} profile
 * @param {Awaited<ReturnType<typeof startProgram>>} run
 */
export async function endProgram(profile, run) {
  process.kill(run.pid, "SIGTERM");
  const sinceStart = () => messages(profile.logs).slice(run.firstLine);
  await waitFor(() => sinceStart().includes("shutdown complete"), 30_000, '"shutdown complete"');
  await waitFor(
    () => sinceStart().includes("Zuno application cleanly terminated"),
    10_000,
    '"Zuno application cleanly terminated"',
  );
  await waitFor(() => !isRunning(run.pid) && existsSync(run.exitFile), 10_000, "the program to exit");
  const status = Number(readFileSync(run.exitFile, "utf8").trim());
  // The browser is gone, so the driver may answer the deletion with an error.
  await run.client.deleteSession().catch(() => {});
  return status;
}

/** Ends what a failed test left running: the program, without waiting for a clean end. */
export async function abandonProgram(run) {
  if (!run) return;
  if (isRunning(run.pid)) process.kill(run.pid, "SIGTERM");
  await waitFor(() => !isRunning(run.pid), 15_000, "the program to end").catch(() => {
    if (isRunning(run.pid)) process.kill(run.pid, "SIGKILL");
  });
  await run.client.deleteSession().catch(() => {});
}
