// The record's disc drawn once into a canvas looks as the disc did in CSS: a black circle with a
// repeating radial gradient for its grooves and a box shadow (the view's earlier way, kept here
// as the reference), and the canvas of `drawDiscFace` placed by `discFaceBox` over the same black
// circle; their screenshots are compared pixel by pixel for whole and fractional sizes and
// places.
import { discFaceMargin, discFacePlacement, discShadow, drawDiscFace, grooveColour, grooveSpacing } from "../../../now-playing/disc-face";
import { expect, test } from "../fixtures";
import { difference } from "./screenshot-difference";

// The disc as CSS drew it.
const cssGrooves = "repeating-radial-gradient(circle, transparent 0, transparent 3px, rgb(255 255 255 / 0.05) 3px, rgb(255 255 255 / 0.05) 4px)";
const cssShadow = "0 25px 50px -12px #00000040";

test("the disc's canvas matches the disc drawn by CSS", async ({ page }) => {
  await page.setContent("<body style='margin:0;background:#7a8a9a'></body>");
  // The drawing functions as they stand, with the values they read.
  await page.addScriptTag({
    content: `const discFaceMargin = ${discFaceMargin}; const discShadow = ${JSON.stringify(discShadow)}; const grooveSpacing = ${grooveSpacing}; const grooveColour = ${JSON.stringify(grooveColour)};
      ${discFacePlacement.toString()}
      ${drawDiscFace.toString()}
      window.__drawDiscFace = drawDiscFace; window.__discFacePlacement = discFacePlacement;`,
  });
  for (const [diameter, shift] of [[300, 0], [187.5, 0.4], [96.25, 0.7]] as const) {
    await page.evaluate(
      ({ diameter, shift, cssGrooves, cssShadow }) => {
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
        const reference = frame("reference");
        reference.style.backgroundColor = "#000";
        reference.style.backgroundImage = cssGrooves;
        reference.style.boxShadow = cssShadow;
        const disc = frame("canvas");
        const { x, y } = disc.getBoundingClientRect();
        const placement = place(x, y, diameter, 1);
        const canvas = document.createElement("canvas");
        canvas.style.cssText = `position:absolute;left:${placement.left}px;top:${placement.top}px;width:${placement.width}px;height:${placement.height}px`;
        disc.append(canvas);
        draw(canvas, placement, 1);
      },
      { diameter, shift, cssGrooves, cssShadow },
    );
    const [reference, drawn] = [await page.locator("#reference").screenshot(), await page.locator("#canvas").screenshot()];
    // The disc's edge is left out of the largest difference: its anti-aliased pixels differ
    // (a canvas circle against a CSS rounded box over a shadow), by less than a pixel's width.
    const edge = { centreX: 90 + shift + diameter / 2, centreY: 90 + diameter / 2, radius: diameter / 2, halfWidth: 1.5 };
    const { largest, mean } = await difference(page, reference, drawn, edge);
    expect.soft(mean, `${diameter} px: mean difference`).toBeLessThan(0.5);
    expect.soft(largest, `${diameter} px: largest difference`).toBeLessThanOrEqual(16);
  }
});
