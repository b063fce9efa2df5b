// The stylesheet's default font stacks trimmed to the families this system holds, set for the
// root before the first layout. WebKitGTK looks each name of a stack up through fontconfig until
// one is held, the missing ones included, and again for every size, weight and numeric style on
// the page: with the first names of both stacks missing, the first layout spends most of its
// time in those lookups. Missing names choose nothing, so the held ones in their order, and the
// generic family at the end, choose the same font for every character as the whole stack.

/** The default stacks: the stylesheet's `--font-stack-*` values, the generic family last. */
export const defaultFontStacks = {
  "--font-stack-sans": 'ui-sans-serif, system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", sans-serif',
  "--font-stack-mono": 'ui-monospace, "SFMono-Regular", Menlo, Consolas, "Liberation Mono", monospace',
} as const;

/** Measures `text` drawn in the CSS font `font` (size and family list). */
export type MeasureText = (font: string, text: string) => number;

const sample = "The quick brown fox jumps over 0123456789 WMwil";

/** A family is held when text in it measures the same with a serif and with a monospace family
 * behind it: a missing one leaves each of the two to draw the text, and they differ in width. A
 * font the canvas refuses leaves its last font in place for both, so the name is kept. */
function isHeld(family: string, measure: MeasureText): boolean {
  return measure(`16px ${family}, serif`, sample) === measure(`16px ${family}, monospace`, sample);
}

/** The stack with its missing names left out (the last name, the generic family, always kept);
 * the stack unchanged when the two test families measure alike, so nothing can be told. */
export function heldStack(stack: string, measure: MeasureText): string {
  const names = stack.split(",").map((name) => name.trim());
  if (measure("16px serif", sample) === measure("16px monospace", sample)) return stack;
  const generic = names.at(-1) ?? "";
  return [...names.slice(0, -1).filter((name) => isHeld(name, measure)), generic].join(", ");
}

/** Canvas text measurement: the page's own font matching, so a name held here is one the
 * stylesheet's stacks would choose. */
export function canvasMeasure(): MeasureText | null {
  const context = document.createElement("canvas").getContext("2d");
  if (!context) return null;
  return (font, text) => {
    context.font = font;
    return context.measureText(text).width;
  };
}

/** Sets each default stack, trimmed to the families held, in a style element of the page's head
 * after the stylesheet (the root's inline style stays the theme's to clear). */
export function setHeldFontStacks(doc: Document, measure: MeasureText | null = canvasMeasure()): void {
  if (!measure) return;
  const rules = Object.entries(defaultFontStacks).map(([property, stack]) => `${property}: ${heldStack(stack, measure)};`);
  const style = doc.createElement("style");
  style.textContent = `:root { ${rules.join(" ")} }`;
  doc.head.append(style);
}
