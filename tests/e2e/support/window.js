// The program's own X window (other runs may share the display, and their windows may go while
// the tree is read).
import { execFileSync } from "node:child_process";

/**
 * The output of an X query, or null when it failed (for a window: it has gone since the tree
 * was read).
 * @param {Record<string, string>} env  with DISPLAY
 * @param {string[]} args
 */
function query(env, args) {
  try {
    return execFileSync(args[0], args.slice(1), { env, encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
  } catch {
    return null;
  }
}

/**
 * The mapped windows titled `title` that belong to process `pid`.
 * @param {Record<string, string>} env  with DISPLAY
 * @returns {string[]} their ids
 */
function viewableWindows(env, pid, title) {
  // A window that goes while xwininfo walks the tree fails the whole walk: it is read again.
  let tree = null;
  for (let attempt = 0; attempt < 5 && tree === null; ++attempt) tree = query(env, ["xwininfo", "-root", "-tree"]);
  if (tree === null) throw new Error("xwininfo could not read the window tree");
  const found = [];
  for (const line of tree.split("\n")) {
    if (!line.includes(`"${title}"`)) continue;
    const window = line.trim().split(/\s+/)[0];
    if (!query(env, ["xprop", "-id", window, "_NET_WM_PID"])?.trim().endsWith(`= ${pid}`)) continue;
    if (query(env, ["xwininfo", "-id", window])?.includes("IsViewable")) found.push(window);
  }
  return found;
}

/**
 * Whether a mapped window titled `title` belongs to process `pid`.
 * @param {Record<string, string>} env  with DISPLAY
 */
export function windowViewable(env, pid, title = "Zuno") {
  return viewableWindows(env, pid, title).length > 0;
}

/**
 * Whether the program's mapped window asks for the system's frame: GTK writes the Motif hints
 * with decorations 0 for a window without it.
 * @param {Record<string, string>} env  with DISPLAY
 */
export function windowDecorated(env, pid, title = "Zuno") {
  for (const window of viewableWindows(env, pid, title)) {
    const found = query(env, ["xprop", "-id", window, "_MOTIF_WM_HINTS"]);
    if (found === null) continue;
    // "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = flags, functions, decorations, ...": flag 2 names decorations.
    const hints = /=\s*(.*)$/.exec(found.trim());
    if (!hints) return true;
    const [flags, , decorations] = hints[1].split(",").map((part) => Number(part.trim()));
    return (flags & 2) === 0 || decorations !== 0;
  }
  throw new Error(`no viewable window "${title}" of process ${pid}`);
}

/**
 * The states the program's mapped window carries in `_NET_WM_STATE` (`_NET_WM_STATE_FULLSCREEN`
 * and so on); empty when it carries none.
 * @param {Record<string, string>} env  with DISPLAY
 * @returns {string[]}
 */
export function windowStates(env, pid, title = "Zuno") {
  for (const window of viewableWindows(env, pid, title)) {
    const found = query(env, ["xprop", "-id", window, "_NET_WM_STATE"]);
    if (found === null) continue;
    // "_NET_WM_STATE(ATOM) = _NET_WM_STATE_FULLSCREEN, …", or "…:  not found." without any.
    const states = /=\s*(.*)$/.exec(found.trim());
    return states ? states[1].split(",").map((state) => state.trim()).filter(Boolean) : [];
  }
  throw new Error(`no viewable window "${title}" of process ${pid}`);
}

/**
 * The inner size of the program's mapped window, as xwininfo reads it.
 * @param {Record<string, string>} env  with DISPLAY
 * @returns {{ width: number, height: number }}
 */
export function windowSize(env, pid, title = "Zuno") {
  for (const window of viewableWindows(env, pid, title)) {
    const found = query(env, ["xwininfo", "-id", window]);
    const width = found === null ? null : /^\s*Width:\s*(\d+)/m.exec(found);
    const height = found === null ? null : /^\s*Height:\s*(\d+)/m.exec(found);
    if (width && height) return { width: Number(width[1]), height: Number(height[1]) };
  }
  throw new Error(`no viewable window "${title}" of process ${pid}`);
}
