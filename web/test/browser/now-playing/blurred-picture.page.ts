// The now-playing background drawn once into a canvas looks as the picture did under its CSS
// filter: the same test picture in a box, once as the picture element with blur(N px) and
// saturate(P %), scaled to 125 % and faded by CSS (the view's earlier way, kept here as the
// reference), and once as the canvas drawn from the SVG of `blurredPictureSvg` by
// `drawBlurredPicture`, scaled and faded in its drawing; their screenshots are compared pixel by
// pixel for several settings and box shapes.
import type { Page } from "@playwright/test";

import { blurredPictureSvg, drawBlurredPicture } from "../../../now-playing/blurred-picture-svg";
import { expect, test } from "../fixtures";
import { difference } from "./screenshot-difference";

/** A picture with edges, corners and colours that a wrong blur, saturation or fit would move. */
async function testPicture(page: Page): Promise<string> {
  return page.evaluate(() => {
    const canvas = document.createElement("canvas");
    canvas.width = 96;
    canvas.height = 64;
    const context = canvas.getContext("2d")!;
    const gradient = context.createLinearGradient(0, 0, 96, 64);
    gradient.addColorStop(0, "#d22");
    gradient.addColorStop(0.5, "#2a4");
    gradient.addColorStop(1, "#24d");
    context.fillStyle = gradient;
    context.fillRect(0, 0, 96, 64);
    context.fillStyle = "#fd3";
    context.fillRect(8, 8, 20, 14);
    context.fillStyle = "#111";
    context.fillRect(60, 36, 28, 20);
    return canvas.toDataURL("image/png");
  });
}

const cases = [
  { name: "the default settings in a wide box", width: 320, height: 200, blur: 32, saturation: 150, opacity: 35 },
  { name: "no blur, unchanged colours, a tall box", width: 180, height: 300, blur: 0, saturation: 100, opacity: 100 },
  { name: "a light blur in black and white", width: 240, height: 240, blur: 4, saturation: 0, opacity: 80 },
  { name: "the strongest settings", width: 320, height: 200, blur: 100, saturation: 200, opacity: 60 },
];

test("the background canvas matches the picture under its CSS filter", async ({ page }) => {
  await page.setContent("<body style='margin:0;background:#000'></body>");
  const picture = await testPicture(page);
  // The view's own drawing function, handed to the page as it stands.
  await page.addScriptTag({ content: `window.__drawBlurredPicture = ${drawBlurredPicture.toString()};` });
  for (const { name, width, height, blur, saturation, opacity } of cases) {
    const svg = blurredPictureSvg(picture, { width, height, pixelRatio: 1 }, blur, saturation);
    await page.evaluate(
      async ({ picture, svg, width, height, blur, saturation, opacity }) => {
        const box = (id: string) => {
          const element = document.createElement("div");
          element.id = id;
          element.style.cssText = `position:relative;overflow:hidden;width:${width}px;height:${height}px;background:#000;margin-bottom:8px`;
          document.body.append(element);
          return element;
        };
        document.body.replaceChildren();
        const shown = `position:absolute;inset:0;width:100%;height:100%;transform:scale(1.25);opacity:${opacity / 100}`;
        const reference = document.createElement("img");
        reference.src = picture;
        reference.style.cssText = `${shown};object-fit:cover;filter:blur(${blur}px) saturate(${saturation}%)`;
        box("reference").append(reference);
        await reference.decode();
        const canvas = document.createElement("canvas");
        canvas.style.cssText = "position:absolute;inset:0;width:100%;height:100%";
        box("canvas").append(canvas);
        const image = new Image();
        image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
        await image.decode();
        canvas.width = width;
        canvas.height = height;
        const draw = (window as unknown as { __drawBlurredPicture: typeof drawBlurredPicture }).__drawBlurredPicture;
        draw(canvas.getContext("2d")!, image, opacity);
      },
      { picture, svg, width, height, blur, saturation, opacity },
    );
    const [reference, drawn] = [await page.locator("#reference").screenshot(), await page.locator("#canvas").screenshot()];
    const { largest, mean } = await difference(page, reference, drawn);
    expect.soft(mean, `${name}: mean difference`).toBeLessThan(0.5);
    expect.soft(largest, `${name}: largest difference`).toBeLessThanOrEqual(16);
  }
});
