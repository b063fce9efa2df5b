// WebKitWebDriver on a free loopback port, under a D-Bus session of its own (otherwise the
// single-instance check would hand a second program over to the first), and the classic
// WebDriver sessions it starts: never BiDi, never a driver or browser downloaded.
import { spawn } from "node:child_process";
import { createServer } from "node:net";
import WebDriver from "webdriver";

import { descendants, isRunning, programOf, sleep, waitFor } from "./processes.js";

export const driverProgram = "/usr/bin/WebKitWebDriver";

/** A loopback port that was free a moment ago. @returns {Promise<number>} */
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = /** @type {import("node:net").AddressInfo} */ (server.address());
      server.close(() => resolve(port));
    });
  });
}

/**
 * Starts the driver with `env` (the profile's: the launched program inherits it).
 * @param {Record<string, string>} env
 */
export async function startDriver(env) {
  const port = await freePort();
  const bus = spawn("dbus-run-session", ["--", driverProgram, `--port=${port}`, "--host=local"], {
    env,
    stdio: ["ignore", "ignore", "pipe"],
  });
  let stderr = "";
  bus.stderr.on("data", (chunk) => {
    stderr = (stderr + chunk).slice(-8000);
  });
  const ended = new Promise((resolve) => bus.once("exit", resolve));
  await waitFor(
    async () => {
      if (bus.exitCode !== null) throw new Error(`the driver ended at start: ${stderr}`);
      try {
        const response = await fetch(`http://127.0.0.1:${port}/status`);
        return response.ok;
      } catch {
        return false;
      }
    },
    20_000,
    "the driver to answer /status",
    100,
  );
  return {
    port,
    busPid: /** @type {number} */ (bus.pid),
    stderr: () => stderr,
    /** The driver process itself (the child of its D-Bus session). */
    driverPid() {
      return descendants(/** @type {number} */ (bus.pid)).find((pid) => programOf(pid) === driverProgram) ?? null;
    },
    /** Ends the driver; its D-Bus session ends with it. */
    async stop() {
      const driver = this.driverPid();
      if (driver !== null) process.kill(driver, "SIGTERM");
      const done = await Promise.race([ended.then(() => true), sleep(5000).then(() => false)]);
      if (!done) {
        for (const pid of descendants(/** @type {number} */ (bus.pid))) {
          if (isRunning(pid)) process.kill(pid, "SIGKILL");
        }
        bus.kill("SIGKILL");
        await ended;
      }
    },
  };
}

/**
 * A classic session whose browser is `binary` started with `args`.
 * @param {{ port: number }} driver
 * @param {string} binary
 * @param {string[]} args
 */
export function newSession(driver, binary, args) {
  return WebDriver.newSession({
    hostname: "127.0.0.1",
    port: driver.port,
    logLevel: "warn",
    // One attempt: a retried session request would start a second program.
    connectionRetryCount: 0,
    connectionRetryTimeout: 90_000,
    capabilities: {
      "webkitgtk:browserOptions": { binary, args },
    },
  });
}
