// The licence list of the About tab, made by the page build: a module (`virtual:zuno-license-list`)
// whose list holds every npm package the built page is made of, read from the bundler's module
// graph and from the files the stylesheet points at (the fonts), each with the name, version and
// licence of its package.json, and the native libraries the CMake build found (the file named by
// ZUNO_NATIVE_LIBRARIES), each with its licence from native-licenses.json. A native library that
// table does not know fails the build, so the list cannot drift from what the program links.
// The page imports the module on demand; outside a build (the test runner) the list is empty.
import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const licenseListModule = "virtual:zuno-license-list";
const resolvedId = `\0${licenseListModule}`;
// Stands in the module's code until the chunk is rendered, when the whole graph is known.
const placeholder = "__ZUNO_LICENSE_LIST__";
const placeholderLiteral = new RegExp(`(["'\`])${placeholder}\\1`);

const here = dirname(fileURLToPath(import.meta.url));
const nativeTableFile = join(here, "native-licenses.json");

/**
 * @typedef {{ kind: "package" | "native", name: string, version: string, license: string }} LicenseEntry
 * @typedef {{ via: string, name: string, version: string }} NativeLibrary
 * @typedef {{ libraries: Record<string, string>, leftOut: Record<string, string> }} NativeTable
 */

/** The package folder of a file below node_modules (the innermost one), or null. */
export function packageFolderOf(/** @type {string} */ file) {
  const path = file.replace(/[?#].*$/, "").replaceAll("\\", "/");
  const at = path.lastIndexOf("/node_modules/");
  if (at < 0) return null;
  const rest = path.slice(at + "/node_modules/".length).split("/");
  const segments = rest[0]?.startsWith("@") ? 2 : 1;
  if (rest.length <= segments) return null;
  return path.slice(0, at + "/node_modules/".length) + rest.slice(0, segments).join("/");
}

/** The licence expression of a package.json: `license`, or the old `licenses` list joined by OR. */
function licenseOf(/** @type {Record<string, unknown>} */ manifest) {
  const { license, licenses } = manifest;
  if (typeof license === "string") return license;
  if (license && typeof license === "object" && "type" in license) return String(license.type);
  if (Array.isArray(licenses)) return licenses.map((entry) => (typeof entry === "string" ? entry : String(entry?.type))).join(" OR ");
  return "UNKNOWN";
}

/** One entry per package folder (a package found twice at one version counts once). */
export function packageEntries(/** @type {Iterable<string>} */ folders) {
  /** @type {Map<string, LicenseEntry>} */
  const entries = new Map();
  for (const folder of folders) {
    const file = join(folder, "package.json");
    if (!existsSync(file)) continue;
    const manifest = JSON.parse(readFileSync(file, "utf8"));
    const name = String(manifest.name ?? folder.split("/").slice(-1)[0]);
    const version = String(manifest.version ?? "");
    entries.set(`${name}@${version}`, { kind: "package", name, version, license: licenseOf(manifest) });
  }
  return [...entries.values()];
}

/** The native libraries with their licences; throws naming every library the table lacks. */
export function nativeEntries(/** @type {NativeLibrary[]} */ found, /** @type {NativeTable} */ table) {
  const unknown = found.filter(({ name }) => !Object.hasOwn(table.libraries, name) && !Object.hasOwn(table.leftOut, name));
  if (unknown.length > 0) {
    throw new Error(
      `native-licenses.json has no licence for ${unknown.map(({ name }) => name).join(", ")}: add each to "libraries" ` +
        `(or to "leftOut", with the reason, when the program does not link it or it repeats another entry)`,
    );
  }
  /** @type {Map<string, LicenseEntry>} */
  const entries = new Map();
  for (const { name, version } of found) {
    const license = table.libraries[name];
    if (license !== undefined) entries.set(name, { kind: "native", name, version, license });
  }
  return [...entries.values()];
}

/** The list the build found, read from the CMake build tree's file. */
function readNativeLibraries() {
  const file = process.env.ZUNO_NATIVE_LIBRARIES || join(here, "..", "build", "web", "native-libraries.json");
  if (!existsSync(file)) throw new Error(`${file} is missing: configure the CMake build first, which writes it`);
  return /** @type {NativeLibrary[]} */ (JSON.parse(readFileSync(file, "utf8")));
}

/** By name without regard to case, the same in every build. */
const byName = (/** @type {LicenseEntry} */ a, /** @type {LicenseEntry} */ b) => {
  const [x, y] = [a.name.toLowerCase(), b.name.toLowerCase()];
  return x < y ? -1 : x > y ? 1 : 0;
};

/** @returns {import("vite").Plugin} */
export function licenseList() {
  /** @type {Set<string>} */
  const styleFolders = new Set();
  let building = false;
  return {
    name: "zuno-license-list",
    // Before the stylesheet's own handling rewrites the addresses it points at.
    enforce: "pre",
    configResolved(config) {
      building = config.command === "build";
    },
    resolveId(id) {
      return id === licenseListModule ? resolvedId : null;
    },
    load(id) {
      if (id !== resolvedId) return null;
      if (!building) return "export default [];";
      return `export default JSON.parse(${JSON.stringify(placeholder)});`;
    },
    // Files the stylesheet points at (the fonts) are assets, not modules of the graph.
    transform(code, id) {
      if (!/\.css($|\?)/.test(id)) return null;
      for (const [, path] of code.matchAll(/url\(\s*["']?([^"')]+)["']?\s*\)/g)) {
        const folder = path && packageFolderOf(join(dirname(id), path));
        if (folder) styleFolders.add(folder);
      }
      return null;
    },
    renderChunk(code) {
      if (!placeholderLiteral.test(code)) return null;
      const folders = new Set(styleFolders);
      for (const id of this.getModuleIds()) {
        const folder = packageFolderOf(id);
        if (folder) folders.add(folder);
      }
      const list = [...packageEntries(folders), ...nativeEntries(readNativeLibraries(), JSON.parse(readFileSync(nativeTableFile, "utf8")))].sort(byName);
      return { code: code.replace(placeholderLiteral, JSON.stringify(JSON.stringify(list))), map: null };
    },
  };
}
