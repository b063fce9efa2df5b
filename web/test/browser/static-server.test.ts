// The page tests' server answers as the program's asset scheme does; a fault here would let
// page tests pass under rules the program does not keep.
import { createHash } from "node:crypto";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { policyHeader, serveFolder, type StaticServer } from "./static-server";

const inline = "window.started = 1;";
const shell = `<!doctype html><head><script>${inline}</script><script type="module" src="/assets/a.js"></script></head>`;
const hash = `'sha256-${createHash("sha256").update(inline).digest("base64")}'`;
const directives = { "connect-src": "'none'", "script-src": "'self'", "style-src": "'self' 'unsafe-inline'" };

describe("the page tests' server", () => {
  let base: string;
  let server: StaticServer;
  beforeAll(async () => {
    base = mkdtempSync(join(tmpdir(), "zuno-static-"));
    const folder = join(base, "site");
    writeFileSync(join(base, "secret.txt"), "outside");
    mkdirSync(join(folder, "assets"), { recursive: true });
    mkdirSync(join(folder, "guide"));
    writeFileSync(join(folder, "index.html"), shell);
    writeFileSync(join(folder, "about.html"), "<p>about</p>");
    writeFileSync(join(folder, "guide", "index.html"), "<p>guide</p>");
    writeFileSync(join(folder, "assets", "a.js"), "export {};");
    server = await serveFolder(folder, directives);
  });
  afterAll(async () => {
    await server.close();
    rmSync(base, { recursive: true });
  });

  it.each([
    ["/assets/a.js", "export {};", "text/javascript", "the file itself"],
    ["/about", "<p>about</p>", "text/html", '".html" appended'],
    ["/guide/", "<p>guide</p>", "text/html", 'one trailing "/" dropped, then "/index.html"'],
    ["/albums/42", shell, "text/html", "a route gets the shell"],
    ["/assets/missing.js", shell, "text/html", "an unknown file gets the shell"],
    ["/..%2Fsecret.txt", shell, "text/html", "nothing outside the folder"],
  ])("%s: %s", async (path, body, type) => {
    const response = await fetch(`${server.origin}${path}`);
    expect(response.status).toBe(200);
    expect(await response.text()).toBe(body);
    expect(response.headers.get("content-type")).toBe(type);
    expect(response.headers.has("content-security-policy")).toBe(type === "text/html");
  });

  it("adds the page's inline-script hashes to script-src only", async () => {
    const response = await fetch(`${server.origin}/`);
    expect(response.headers.get("content-security-policy")).toBe(
      `connect-src 'none'; script-src 'self' ${hash}; style-src 'self' 'unsafe-inline'`,
    );
    expect(policyHeader({ "script-src": "'none'" }, shell)).toBe(`script-src 'none' 'self' ${hash}`);
    expect(policyHeader(directives, "<p>no scripts</p>")).toBe(
      "connect-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'",
    );
  });
});
