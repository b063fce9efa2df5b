// An X server of a test file's own with a window manager (openbox), for what only a window
// manager does: fullscreen and the other `_NET_WM_STATE` changes a window asks of it. The
// run's shared display has none, and starting one there would change every other test's windows.
import { execFileSync, spawn } from "node:child_process";

import { waitFor } from "./processes.js";

/** Reads the display number Xvfb writes to its `-displayfd`. */
function displayNumber(xvfb) {
  return new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdout.on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(text.trim());
    });
    xvfb.once("exit", (code) => reject(new Error(`Xvfb ended (${code}) before it named a display`)));
  });
}

/**
 * Starts Xvfb on a free display, then openbox on it, and waits until openbox manages it.
 * @returns {Promise<{ name: string, close: () => Promise<void> }>}
 */
export async function startOwnDisplay(screen = "1280x800x24") {
  const xvfb = spawn("Xvfb", ["-displayfd", "1", "-screen", "0", screen, "-noreset", "-nolisten", "tcp"], { stdio: ["ignore", "pipe", "ignore"] });
  const name = `:${await displayNumber(xvfb)}`;
  const env = { ...process.env, DISPLAY: name };
  const openbox = spawn("openbox", ["--sm-disable"], { env, stdio: "ignore" });
  const managed = () => {
    try {
      return execFileSync("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], { env, encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).includes("window id");
    } catch {
      return false;
    }
  };
  await waitFor(managed, 30_000, "openbox to manage the display", 100);
  const close = async () => {
    for (const child of [openbox, xvfb]) {
      if (child.exitCode !== null) continue;
      const ended = new Promise((resolve) => child.once("exit", resolve));
      child.kill("SIGTERM");
      await ended;
    }
  };
  return { name, close };
}
