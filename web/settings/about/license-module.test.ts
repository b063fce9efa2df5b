// The licence list the product build generated (web/dist, written by `cmake --build`): it holds
// the page's npm packages and the program's native libraries, each with a licence, and only the
// module that asks for it loads it.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { beforeAll, describe, expect, it } from "vitest";
import type { LicenseEntry } from "virtual:zuno-license-list";

const dist = fileURLToPath(new URL("../../dist", import.meta.url));
const assets = join(dist, "assets");

// The list's text as the minifier leaves it, its quotes escaped or not.
const nativeEntry = /kind\\?":\\?"native/;

function listChunk(): string {
  const found = readdirSync(assets).filter((file) => file.endsWith(".js") && nativeEntry.test(readFileSync(join(assets, file), "utf8")));
  expect(found, "one chunk of web/dist holds the licence list").toHaveLength(1);
  return found[0]!;
}

describe("the generated licence list", () => {
  let list: LicenseEntry[] = [];
  let chunk = "";
  beforeAll(async () => {
    chunk = listChunk();
    list = ((await import(/* @vite-ignore */ pathToFileURL(join(assets, chunk)).href)) as { default: LicenseEntry[] }).default;
  });

  it.each<[string, LicenseEntry["kind"]]>([
    ["react", "package"],
    ["@fontsource-variable/inter", "package"],
    ["gtk+-3.0", "native"],
    ["taglib", "native"],
  ])("holds %s with a version and a licence", (name, kind) => {
    const entry = list.find((candidate) => candidate.name === name);
    expect(entry).toMatchObject({ kind });
    expect(entry?.version).not.toBe("");
    expect(entry?.license).toMatch(/\S/);
  });

  it.each(["vite", "typescript", "vitest", "@tailwindcss/vite", "GTest", "PkgConfig"])("leaves out the build-only %s", (name) => {
    expect(list.map((entry) => entry.name)).not.toContain(name);
  });

  it("stays out of the first chunk: the entry only points at it", () => {
    const page = readFileSync(join(dist, "index.html"), "utf8");
    expect(page).not.toContain(chunk);
    const entry = /src="\/assets\/([^"]+\.js)"/.exec(page)?.[1];
    expect(entry).toBeDefined();
    expect(readFileSync(join(assets, entry!), "utf8")).not.toMatch(nativeEntry);
  });
});
