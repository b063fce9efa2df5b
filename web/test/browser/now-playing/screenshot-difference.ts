// How far apart two screenshots are, read in the page.
import type { Page } from "@playwright/test";

/** A ring of the screenshots left out of the largest difference (still counted in the mean). */
export interface Ring {
  centreX: number;
  centreY: number;
  radius: number;
  halfWidth: number;
}

/** The largest and the mean difference of one colour channel between two screenshots, with the
 * pixels on any of the `leaveOut` rings left out of the largest. */
export async function difference(page: Page, a: Buffer, b: Buffer, leaveOut?: Ring | Ring[]): Promise<{ largest: number; mean: number }> {
  const rings = leaveOut === undefined ? [] : Array.isArray(leaveOut) ? leaveOut : [leaveOut];
  return page.evaluate(
    async ([first, second, rings]) => {
      const pixels = async (source: string) => {
        const image = new Image();
        image.src = source;
        await image.decode();
        const canvas = document.createElement("canvas");
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext("2d")!;
        context.drawImage(image, 0, 0);
        return { width: image.width, data: context.getImageData(0, 0, image.width, image.height).data };
      };
      const [{ width, data: x }, { data: y }] = await Promise.all([pixels(first), pixels(second)]);
      if (x.length !== y.length) return { largest: 255, mean: 255 };
      const onRing = (i: number) => {
        const pixel = i >> 2;
        return rings.some((ring) => Math.abs(Math.hypot((pixel % width) + 0.5 - ring.centreX, Math.floor(pixel / width) + 0.5 - ring.centreY) - ring.radius) <= ring.halfWidth);
      };
      let largest = 0;
      let sum = 0;
      for (let i = 0; i < x.length; i++) {
        const d = Math.abs((x[i] ?? 0) - (y[i] ?? 0));
        if (!onRing(i)) largest = Math.max(largest, d);
        sum += d;
      }
      return { largest, mean: sum / x.length };
    },
    [`data:image/png;base64,${a.toString("base64")}`, `data:image/png;base64,${b.toString("base64")}`, rings] as const,
  );
}
