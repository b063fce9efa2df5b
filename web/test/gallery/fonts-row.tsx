import { defaultFontStacks, withoutMissing } from "../../theming/held-font-stacks";

// The page's styles of text on its first screen (size and weight), each measured in a default
// stack whole and without the families the browser lacks, for a test to compare.
const styles = ["400 14px", "500 14px", "600 18px", "600 24px", "400 11.2px"];
const sample = "Álbum 12 — Ärger über naïve façades 3:07 ĳ ß";
const probe = "The quick brown fox jumps over 0123456789 WMwil";

type Measure = (font: string, text: string) => number;

function canvasMeasure(): Measure | null {
  const context = document.createElement("canvas").getContext("2d");
  if (!context) return null;
  return (font, text) => {
    context.font = font;
    return context.measureText(text).width;
  };
}

/** The stacks' names the browser lacks, in the core's place: text in a missing family is drawn by
 * the family behind it, so it measures differently with serif and with monospace behind. */
function missingFamilies(measure: Measure): Set<string> {
  const names = Object.values(defaultFontStacks).flatMap((stack) => stack.split(",").slice(0, -1).map((name) => name.trim()));
  const lacks = (name: string) => measure(`16px ${name}, serif`, probe) !== measure(`16px ${name}, monospace`, probe);
  return new Set(names.filter(lacks).map((name) => name.replace(/^"(.*)"$/, "$1")));
}

function stackWidths() {
  const measure = canvasMeasure();
  if (!measure) return [];
  const missing = missingFamilies(measure);
  return Object.entries(defaultFontStacks).map(([property, whole]) => {
    const held = withoutMissing(whole, missing);
    return { property, whole, held, widths: styles.map((style) => [style, measure(`${style} ${whole}`, sample), measure(`${style} ${held}`, sample)]) };
  });
}

// Text in the page's default sans family, taken from the address (`?text=`), so that a test
// can see which font faces the text makes the page fetch; with `?stacks`, the default stacks'
// widths whole and trimmed.
export function FontsRow() {
  const address = new URLSearchParams(window.location.search);
  if (address.has("stacks")) return <output id="stacks">{JSON.stringify(stackWidths())}</output>;
  const text = address.get("text") ?? "";
  return (
    <p data-zuno="empty-state" id="text" className="font-sans">
      {text}
    </p>
  );
}
