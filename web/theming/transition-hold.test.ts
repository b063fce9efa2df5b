// The stylesheet holds transitions back during a theme change by naming the classes that carry
// them. Every transition utility the page's sources use must be one it names, or that element's
// colours would animate through every theme change.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const web = fileURLToPath(new URL("..", import.meta.url));
const skipped = new Set(["node_modules", "dist", "test"]);

function sourceFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return skipped.has(entry.name) || entry.name.startsWith(".") ? [] : sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

/** The transition utilities in a text: class tokens with their variants (`hover:`, …) taken off. */
function transitionClasses(text: string): string[] {
  return text
    .split(/[\s"'`]+/)
    .map((token) => token.slice(token.lastIndexOf(":") + 1))
    .filter((name) => /^transition(?:-[a-z]+|-\[[^\]]+\])?$/.test(name) && name !== "transition-none");
}

/** The classes the stylesheet's hold names. */
function heldClasses(css: string): Set<string> {
  const names = [...css.matchAll(/:root\[data-theme-changing\] \.((?:\\.|[\w-])+)/g)].map((match) => match[1]!.replace(/\\(.)/g, "$1"));
  return new Set(names);
}

describe("the theme change's transition hold", () => {
  it.each([
    ['className="h-full bg-primary transition-[width] duration-(--duration)"', ["transition-[width]"]],
    ["cn('a transition-colors hover:bg-accent', open && 'motion-reduce:transition-none')", ["transition-colors"]],
    ['import { x } from "./transition-mode"; el.addEventListener("transitionend", f)', []],
    ["`md:transition-opacity transition`", ["transition-opacity", "transition"]],
  ])("finds the transition utilities in %s", (text, found) => {
    expect(transitionClasses(text)).toEqual(found);
  });

  it("reads the classes the hold names, escapes undone", () => {
    const css = ":root[data-theme-changing] .transition,\n:root[data-theme-changing] .transition-\\[width\\] { transition: none !important; }";
    expect([...heldClasses(css)]).toEqual(["transition", "transition-[width]"]);
  });

  it("names every transition utility the page's sources use", () => {
    const held = heldClasses(readFileSync(join(web, "styles.css"), "utf8"));
    const used = new Set(sourceFiles(web).flatMap((file) => transitionClasses(readFileSync(file, "utf8"))));
    expect(used.size).toBeGreaterThan(0);
    expect([...used].filter((name) => !held.has(name))).toEqual([]);
  });
});
