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
