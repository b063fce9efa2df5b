// Gives a stopped program's profile a library folder by writing the stored `library` settings
// group (only the folder dialog may change it while the program runs). Debian's Python and its
// sqlite3 module do the write.
import { execFileSync } from "node:child_process";
import { join } from "node:path";

const writeFolder = `
import json, sqlite3, sys, time
db = sqlite3.connect(sys.argv[1])
row = db.execute('SELECT json FROM settings WHERE "group" = ?', ("library",)).fetchone()
value = json.loads(row[0]) if row else {}
value["path"] = sys.argv[2]
db.execute(
    'INSERT INTO settings ("group", json, updated_at) VALUES (?, ?, ?) '
    'ON CONFLICT ("group") DO UPDATE SET json = excluded.json, updated_at = excluded.updated_at',
    ("library", json.dumps(value), int(time.time() * 1000)))
db.commit()
db.close()
`;

/**
 * @param {{ env: Record<string, string> }} profile  a profile whose program has run once and has ended
 * @param {string} folder
 */
export function setLibraryFolder(profile, folder) {
  const database = join(profile.env.XDG_CONFIG_HOME, "zuno", "library.db");
  execFileSync("/usr/bin/python3", ["-c", writeFolder, database, folder], { encoding: "utf8", timeout: 30_000 });
}
