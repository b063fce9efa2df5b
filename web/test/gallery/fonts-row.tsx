import { canvasMeasure, defaultFontStacks, heldStack } from "../../theming/held-font-stacks";

// The page's styles of text on its first screen (size and weight), each measured in a default
// stack whole and trimmed to the families held, for a test to compare.
const styles = ["400 14px", "500 14px", "600 18px", "600 24px", "400 11.2px"];
const sample = "Álbum 12 — Ärger über naïve façades 3:07 ĳ ß";

function stackWidths() {
  const measure = canvasMeasure();
  if (!measure) return [];
  return Object.entries(defaultFontStacks).map(([property, whole]) => {
    const held = heldStack(whole, measure);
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
