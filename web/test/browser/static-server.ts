// A loopback server for a built page folder, answering as the program's asset scheme does:
// the path, then with ".html", then "/index.html", then the page shell; HTML pages carry the
// program's content security policy with the hashes of the page's own inline scripts.
import { createHash } from "node:crypto";
import { readFileSync, statSync } from "node:fs";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { extname, join, normalize, sep } from "node:path";

const contentTypes: Record<string, string> = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".svg": "image/svg+xml",
  ".woff2": "font/woff2",
  ".json": "application/json",
  ".png": "image/png",
};

function inlineScriptHashes(html: string): string[] {
  const hashes: string[] = [];
  for (const match of html.matchAll(/<script([^>]*)>([\s\S]*?)<\/script>/g)) {
    if (/\ssrc=/.test(match[1] ?? "")) continue;
    const digest = createHash("sha256").update(match[2] ?? "", "utf8").digest("base64");
    hashes.push(`'sha256-${digest}'`);
  }
  return hashes;
}

export function policyHeader(directives: Record<string, string>, html: string): string {
  const hashes = inlineScriptHashes(html);
  return Object.entries(directives)
    .map(([name, sources]) => {
      if (name !== "script-src" || hashes.length === 0) return `${name} ${sources}`;
      const withSelf = sources.split(" ").includes("'self'") ? sources : `${sources} 'self'`;
      return `${name} ${[withSelf, ...hashes].join(" ")}`;
    })
    .join("; ");
}

function isFile(path: string): boolean {
  try {
    return statSync(path).isFile();
  } catch {
    return false;
  }
}

export interface StaticServer {
  origin: string;
  close(): Promise<void>;
}

export async function serveFolder(
  folder: string,
  directives: Record<string, string>,
): Promise<StaticServer> {
  const server: Server = createServer((request, response) => {
    let path = new URL(request.url ?? "/", "http://localhost").pathname;
    if (path.endsWith("/")) path = path.slice(0, -1);
    path = decodeURIComponent(path).replace(/^\//, "") || "index.html";
    const candidates = [path, `${path}.html`, `${path}/index.html`, "index.html"];
    const found = candidates
      .map((c) => normalize(join(folder, c)))
      .find((full) => full.startsWith(normalize(folder) + sep) && isFile(full));
    if (!found) {
      response.writeHead(404).end();
      return;
    }
    const bytes = readFileSync(found);
    const type = contentTypes[extname(found)] ?? "application/octet-stream";
    const headers: Record<string, string> = { "Content-Type": type, "Cache-Control": "no-store" };
    if (type === "text/html") headers["Content-Security-Policy"] = policyHeader(directives, bytes.toString("utf8"));
    response.writeHead(200, headers).end(bytes);
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}
