// The versions the run depends on, printed once per run beside its results (looked up side by
// side: each is a process of its own).
import { execFile } from "node:child_process";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

const root = join(dirname(fileURLToPath(import.meta.url)), "../../..");
const run = promisify(execFile);

async function packageVersion(name) {
  try {
    return (await run("dpkg-query", ["-W", "-f=${Version}", name], { encoding: "utf8" })).stdout;
  } catch {
    return "not installed";
  }
}

async function chromiumVersion() {
  try {
    const { stdout } = await run("chromium", ["--version"], { encoding: "utf8", timeout: 20_000 });
    return stdout.trim();
  } catch {
    return "not installed";
  }
}

function playwrightVersion() {
  try {
    const manifest = join(root, "web/node_modules/playwright-core/package.json");
    return JSON.parse(readFileSync(manifest, "utf8")).version;
  } catch {
    return "not installed";
  }
}

export default async function printVersions() {
  const [webkit, driver, chromium] = await Promise.all([
    packageVersion("libwebkit2gtk-4.1-0"),
    packageVersion("webkit2gtk-driver"),
    chromiumVersion(),
  ]);
  console.log([`WebKitGTK ${webkit}`, `WebKitWebDriver ${driver}`, chromium, `Playwright ${playwrightVersion()}`].join("; "));
}
