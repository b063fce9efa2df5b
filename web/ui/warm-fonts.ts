// Makes the fonts of some text styles ahead of the frame that first shows them. WebKit makes a
// font the first time a style needs its family, size and weight, inside the style pass of the
// frame that shows it (15–40 ms each under load in the program's window); a hidden sample of each
// style, styled once and removed, moves that work to an idle moment. The fonts stay in its cache.
export function warmFonts(classNames: readonly string[]): void {
  const sample = document.createElement("div");
  sample.setAttribute("aria-hidden", "true");
  sample.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;overflow:hidden;visibility:hidden;pointer-events:none;contain:strict";
  for (const className of classNames) {
    const line = document.createElement("span");
    line.className = className;
    line.textContent = "Aa1";
    sample.append(line);
  }
  document.body.append(sample);
  // Reading a computed value styles the sample, which makes the fonts its styles name.
  for (const line of Array.from(sample.children)) void getComputedStyle(line).fontFamily;
  sample.remove();
}
