// The versions the run depends on, printed once per run beside its results.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const root = join(dirname(fileURLToPath(import.meta.url)), "../../..");

function packageVersion(name) {
  try {
    return execFileSync("dpkg-query", ["-W", "-f=${Version}", name], { encoding: "utf8" });
  } catch {
    return "not installed";
  }
}

function chromiumVersion() {
  try {
    return execFileSync("chromium", ["--version"], {
      encoding: "utf8",
      timeout: 20_000,
      stdio: ["ignore", "pipe", "ignore"],
    }).trim();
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

export default function printVersions() {
  console.log(
    [
      `WebKitGTK ${packageVersion("libwebkit2gtk-4.1-0")}`,
      `WebKitWebDriver ${packageVersion("webkit2gtk-driver")}`,
      chromiumVersion(),
      `Playwright ${playwrightVersion()}`,
    ].join("; "),
  );
}
