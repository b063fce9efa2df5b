// The program's own X window (other runs may share the display).
import { execFileSync } from "node:child_process";

/**
 * Whether a mapped window titled `title` belongs to process `pid`.
 * @param {Record<string, string>} env  with DISPLAY
 */
export function windowViewable(env, pid, title = "Zuno") {
  const run = (args) => execFileSync(args[0], args.slice(1), { env, encoding: "utf8" });
  for (const line of run(["xwininfo", "-root", "-tree"]).split("\n")) {
    if (!line.includes(`"${title}"`)) continue;
    const window = line.trim().split(/\s+/)[0];
    const owner = run(["xprop", "-id", window, "_NET_WM_PID"]).trim();
    if (!owner.endsWith(`= ${pid}`)) continue;
    if (run(["xwininfo", "-id", window]).includes("IsViewable")) return true;
  }
  return false;
}

/**
 * Whether the program's mapped window asks for the system's frame: GTK writes the Motif hints
 * with decorations 0 for a window without it.
 * @param {Record<string, string>} env  with DISPLAY
 */
export function windowDecorated(env, pid, title = "Zuno") {
  const run = (args) => execFileSync(args[0], args.slice(1), { env, encoding: "utf8" });
  for (const line of run(["xwininfo", "-root", "-tree"]).split("\n")) {
    if (!line.includes(`"${title}"`)) continue;
    const window = line.trim().split(/\s+/)[0];
    if (!run(["xprop", "-id", window, "_NET_WM_PID"]).trim().endsWith(`= ${pid}`)) continue;
    if (!run(["xwininfo", "-id", window]).includes("IsViewable")) continue;
    // "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = flags, functions, decorations, ...": flag 2 names decorations.
    const hints = /=\s*(.*)$/.exec(run(["xprop", "-id", window, "_MOTIF_WM_HINTS"]).trim());
    if (!hints) return true;
    const [flags, , decorations] = hints[1].split(",").map((part) => Number(part.trim()));
    return (flags & 2) === 0 || decorations !== 0;
  }
  throw new Error(`no viewable window "${title}" of process ${pid}`);
}
