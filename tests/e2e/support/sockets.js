// The internet sockets a process and its children hold: every socket descriptor under
// /proc/<pid>/fd matched by inode against the TCP and UDP tables of the process's network
// namespace (/proc/<pid>/net/tcp, tcp6, udp, udp6).
import { readdirSync, readFileSync, readlinkSync } from "node:fs";

import { descendants } from "./processes.js";

/**
 * The table rows by inode: the protocol file and the local and remote ports.
 * @param {number} pid
 */
function socketTable(pid) {
  /** @type {Map<string, { table: string, localPort: number, remotePort: number }>} */
  const rows = new Map();
  for (const table of ["tcp", "tcp6", "udp", "udp6"]) {
    let text = "";
    try {
      text = readFileSync(`/proc/${pid}/net/${table}`, "utf8");
    } catch {
      continue;
    }
    for (const line of text.split("\n").slice(1)) {
      const columns = line.trim().split(/\s+/);
      if (columns.length < 10) continue;
      const port = (address) => Number.parseInt(address.split(":").pop() ?? "0", 16);
      rows.set(columns[9], { table, localPort: port(columns[1]), remotePort: port(columns[2]) });
    }
  }
  return rows;
}

/**
 * Every internet socket of `pid` and its descendants: the holder and its table row.
 * @param {number} pid
 */
export function internetSockets(pid) {
  const found = [];
  for (const holder of [pid, ...descendants(pid)]) {
    let fds = [];
    try {
      fds = readdirSync(`/proc/${holder}/fd`);
    } catch {
      continue; // the process ended meanwhile
    }
    const table = socketTable(holder);
    for (const fd of fds) {
      let target = "";
      try {
        target = readlinkSync(`/proc/${holder}/fd/${fd}`);
      } catch {
        continue;
      }
      const inode = /^socket:\[(\d+)\]$/.exec(target)?.[1];
      const row = inode ? table.get(inode) : undefined;
      if (row) found.push({ holder, fd, ...row });
    }
  }
  return found;
}
