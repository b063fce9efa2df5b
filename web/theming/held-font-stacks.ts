// The page's font stacks without the families this system lacks. WebKitGTK looks each name of a
// stack up through fontconfig until one is held, the missing ones included, and again for every
// size, weight and numeric style on the page: with the first names of both default stacks
// missing, the first layout spent most of its time in those lookups. The core finds the missing
// names through fontconfig before the page loads (the bootstrap's `missingFonts`). Missing names
// choose nothing, so the held ones in their order, and the generic family at the end, choose the
// same font for every character as the whole stack.

/** The default stacks: the stylesheet's `--font-stack-*` values, the generic family last. */
export const defaultFontStacks = {
  "--font-stack-sans": 'ui-sans-serif, system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", sans-serif',
  "--font-stack-mono": 'ui-monospace, "SFMono-Regular", Menlo, Consolas, "Liberation Mono", monospace',
} as const;

const unquoted = (name: string) => (/^(["']).*\1$/.test(name) ? name.slice(1, -1) : name);

/** `stack` without the names in `missing` (compared unquoted); the last name, the generic
 * family, always stays. */
export function withoutMissing(stack: string, missing: ReadonlySet<string>): string {
  const names = stack.split(",").map((name) => name.trim());
  const generic = names.at(-1) ?? "";
  return [...names.slice(0, -1).filter((name) => !missing.has(unquoted(name))), generic].join(", ");
}

/** Sets each default stack without the missing families in a style element of the page's head,
 * after the stylesheet (the root's inline style stays the theme's to clear); nothing when no
 * name is missing. */
export function setHeldFontStacks(doc: Document, missing: ReadonlySet<string>): void {
  if (missing.size === 0) return;
  const rules = Object.entries(defaultFontStacks).map(([property, stack]) => `${property}: ${withoutMissing(stack, missing)};`);
  const style = doc.createElement("style");
  style.textContent = `:root { ${rules.join(" ")} }`;
  doc.head.append(style);
}
