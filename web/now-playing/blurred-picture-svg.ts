// The blurred background as an SVG picture drawn once into a canvas. A CSS filter on the picture
// itself is worked out again by the browser on every frame that paints anything over it (without
// a GPU the whole blurred picture each time); the canvas keeps the result, so such frames only
// copy its pixels. The SVG filter is the one the CSS filter stands for: blur(N px) is a Gaussian
// blur of standard deviation N, saturate(P %) the saturate matrix P / 100, both in sRGB, over the
// picture scaled to cover the box (`object-cover`), nothing outside it.

export interface BlurredPictureSize {
  /** The box in CSS pixels. */
  width: number;
  height: number;
  /** The canvas pixels per CSS pixel. */
  pixelRatio: number;
}

const escapeAttribute = (text: string) => text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;");

/** The SVG document of `picture` (a data: address) blurred and saturated as the CSS filter would be. */
export function blurredPictureSvg(picture: string, { width, height, pixelRatio }: BlurredPictureSize, blur: number, saturation: number): string {
  const deviation = Math.max(0, blur);
  const amount = Math.max(0, saturation) / 100;
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${Math.round(width * pixelRatio)}" height="${Math.round(height * pixelRatio)}" viewBox="0 0 ${width} ${height}">` +
    `<filter id="f" filterUnits="userSpaceOnUse" x="0" y="0" width="${width}" height="${height}" color-interpolation-filters="sRGB">` +
    `<feGaussianBlur stdDeviation="${deviation}"/><feColorMatrix type="saturate" values="${amount}"/></filter>` +
    `<image href="${escapeAttribute(picture)}" width="${width}" height="${height}" preserveAspectRatio="xMidYMid slice" filter="url(#f)"/>` +
    `</svg>`
  );
}

/**
 * Draws the blurred picture (the image of `blurredPictureSvg`) into its canvas as the view shows
 * it: scaled to 125 % about the middle, so that the blurred edges stay outside the box, and faded
 * to `opacity` percent. The canvas then needs no transform or opacity of its own, which the
 * browser would work out again over every part painted anew above it.
 */
export function drawBlurredPicture(context: CanvasRenderingContext2D, image: CanvasImageSource, opacity: number): void {
  const { width, height } = context.canvas;
  context.clearRect(0, 0, width, height);
  context.globalAlpha = Math.min(1, Math.max(0, opacity / 100));
  context.drawImage(image, -width * 0.125, -height * 0.125, width * 1.25, height * 1.25);
  context.globalAlpha = 1;
}
