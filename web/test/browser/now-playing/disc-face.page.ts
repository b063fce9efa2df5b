// The record's disc drawn once into a canvas looks as the disc did in CSS: a black circle with a
// repeating radial gradient for its grooves and a box shadow (the view's earlier way, kept here
// as the reference), and the canvas of `drawDiscFace` placed by `discFacePlacement` over the same
// black circle; their screenshots are compared pixel by pixel for whole and fractional sizes and
// places. With the label, the reference's turned picture is clipped round by its ring, a rounded
// black border; the canvas's turned picture is a square under the canvas's ring and its hole.
import { discFaceMargin, discFacePlacement, discShadow, drawDiscFace, grooveColour, grooveSpacing, labelRingWidth } from "../../../now-playing/disc-face";
import { expect, test } from "../fixtures";
import { difference } from "./screenshot-difference";

// The disc as CSS drew it.
const cssGrooves = "repeating-radial-gradient(circle, transparent 0, transparent 3px, rgb(255 255 255 / 0.05) 3px, rgb(255 255 255 / 0.05) 4px)";
const cssShadow = "0 25px 50px -12px #00000040";

test("the disc's canvas matches the disc drawn by CSS, with and without the label's ring", async ({ page }) => {
  await page.setContent("<body style='margin:0;background:#7a8a9a'></body>");
  // The drawing functions as they stand, with the values they read.
  await page.addScriptTag({
    content: `const discFaceMargin = ${discFaceMargin}; const discShadow = ${JSON.stringify(discShadow)}; const grooveSpacing = ${grooveSpacing}; const grooveColour = ${JSON.stringify(grooveColour)}; const labelRingWidth = ${labelRingWidth};
      ${discFacePlacement.toString()}
      ${drawDiscFace.toString()}
      window.__drawDiscFace = drawDiscFace; window.__discFacePlacement = discFacePlacement;`,
  });
  const sizes = [[300, 0], [187.5, 0.4], [96.25, 0.7]] as const;
  for (const [diameter, shift, label] of sizes.flatMap(([diameter, shift]) => [[diameter, shift, false] as const, [diameter, shift, true] as const])) {
    const name = `${diameter} px${label ? " with the label" : ""}`;
    const ringBox = await page.evaluate(
      ({ diameter, shift, label, cssGrooves, cssShadow }) => {
        const { __drawDiscFace: draw, __discFacePlacement: place } = window as unknown as { __drawDiscFace: typeof drawDiscFace; __discFacePlacement: typeof discFacePlacement };
        const frame = (id: string) => {
          const element = document.createElement("div");
          element.id = id;
          element.style.cssText = `position:absolute;left:0;top:${id === "reference" ? 0 : 600}px;padding:90px;padding-left:${90 + shift}px;width:max-content`;
          const disc = document.createElement("div");
          disc.style.cssText = `position:relative;width:${diameter}px;height:${diameter}px;border-radius:9999px`;
          element.append(disc);
          document.body.append(element);
          return disc;
        };
        document.body.replaceChildren();
        // The label's ring: a square box 38 % of the disc wide in its middle, with a 4 px border,
        // holding a picture turned by 37 degrees.
        const ring = (disc: HTMLElement, round: boolean) => {
          const box = document.createElement("div");
          box.style.cssText = `position:absolute;top:50%;left:50%;width:38%;transform:translate(-50%,-50%);overflow:hidden;border:4px solid ${round ? "#000" : "transparent"};border-radius:${round ? "9999px" : "0"}`;
          const picture = document.createElement("div");
          picture.style.cssText = "aspect-ratio:1;transform:rotate(37deg);background:linear-gradient(135deg,#e63 0%,#3ae 50%,#fd2 100%)";
          box.append(picture);
          disc.append(box);
          return box;
        };
        const reference = frame("reference");
        reference.style.backgroundColor = "#000";
        reference.style.backgroundImage = cssGrooves;
        reference.style.boxShadow = cssShadow;
        if (label) ring(reference, true);
        const disc = frame("canvas");
        const box = label ? ring(disc, false).getBoundingClientRect() : null;
        const { x, y } = disc.getBoundingClientRect();
        const placement = place(x, y, diameter, 1, box ? { x: box.x, y: box.y, width: box.width } : undefined);
        const canvas = document.createElement("canvas");
        canvas.style.cssText = `position:absolute;left:${placement.left}px;top:${placement.top}px;width:${placement.width}px;height:${placement.height}px`;
        disc.append(canvas);
        draw(canvas, placement, 1);
        return box && { x: box.x - x, y: box.y - y, width: box.width };
      },
      { diameter, shift, label, cssGrooves, cssShadow },
    );
    const [reference, drawn] = [await page.locator("#reference").screenshot(), await page.locator("#canvas").screenshot()];
    // The disc's edge is left out of the largest difference: its anti-aliased pixels differ
    // (a canvas circle against a CSS rounded box over a shadow), by less than a pixel's width.
    // So are the ring's two edges, a canvas circle against a rounded clip and border.
    const centre = { centreX: 90 + shift + diameter / 2, centreY: 90 + diameter / 2 };
    const edges = [{ ...centre, radius: diameter / 2, halfWidth: 1.5 }];
    if (ringBox) {
      edges.push({ ...centre, radius: ringBox.width / 2, halfWidth: 1.5 }, { ...centre, radius: ringBox.width / 2 - labelRingWidth, halfWidth: 1.5 });
    }
    const { largest, mean } = await difference(page, reference, drawn, edges);
    expect.soft(mean, `${name}: mean difference`).toBeLessThan(0.5);
    expect.soft(largest, `${name}: largest difference`).toBeLessThanOrEqual(16);
  }
});
