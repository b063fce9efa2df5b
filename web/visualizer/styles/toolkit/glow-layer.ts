// A soft glow: shapes drawn on an offscreen canvas of a sixth of the size and copied back,
// stretched and blurred by the scaling, with additive composition. Skipped for canvases above
// 700,000 device pixels.

export const glowPixelLimit = 700_000;
const reduction = 6;

export class GlowLayer {
  private canvas: OffscreenCanvas | HTMLCanvasElement | null = null;
  private context: OffscreenCanvasRenderingContext2D | CanvasRenderingContext2D | null = null;
  private width = 0;
  private height = 0;
  enabled = true;

  /** Whether a glow may be drawn on a canvas of this size. */
  static fits(width: number, height: number, scale: number): boolean {
    return width * height * scale * scale <= glowPixelLimit;
  }

  /** Clears the layer for a drawing of `width` x `height` CSS pixels and answers its context. */
  begin(width: number, height: number, scale: number): OffscreenCanvasRenderingContext2D | CanvasRenderingContext2D | null {
    this.enabled = GlowLayer.fits(width, height, scale);
    if (!this.enabled) return null;
    const pixelWidth = Math.max(1, Math.ceil(width / reduction));
    const pixelHeight = Math.max(1, Math.ceil(height / reduction));
    if (this.canvas === null) {
      this.canvas = typeof OffscreenCanvas === "function" ? new OffscreenCanvas(pixelWidth, pixelHeight) : document.createElement("canvas");
      this.context = this.canvas.getContext("2d") as OffscreenCanvasRenderingContext2D | CanvasRenderingContext2D | null;
    }
    if (this.context === null) return null;
    if (this.canvas.width !== pixelWidth || this.canvas.height !== pixelHeight) {
      this.canvas.width = pixelWidth;
      this.canvas.height = pixelHeight;
    }
    this.width = width;
    this.height = height;
    this.context.setTransform(1, 0, 0, 1, 0, 0);
    this.context.clearRect(0, 0, pixelWidth, pixelHeight);
    this.context.setTransform(pixelWidth / width, 0, 0, pixelHeight / height, 0, 0);
    return this.context;
  }

  /** Copies the part of the layer under the rectangle (CSS pixels) onto `target`. */
  paint(target: CanvasRenderingContext2D, left: number, top: number, width: number, height: number, opacity: number): void {
    if (!this.enabled || this.canvas === null || opacity <= 0) return;
    const x = Math.max(0, left);
    const y = Math.max(0, top);
    const right = Math.min(this.width, left + width);
    const bottom = Math.min(this.height, top + height);
    if (right <= x || bottom <= y) return;
    const sx = this.canvas.width / this.width;
    const sy = this.canvas.height / this.height;
    target.save();
    target.globalCompositeOperation = "lighter";
    target.globalAlpha = Math.min(1, opacity);
    target.imageSmoothingEnabled = true;
    target.imageSmoothingQuality = "low";
    target.drawImage(this.canvas, x * sx, y * sy, (right - x) * sx, (bottom - y) * sy, x, y, right - x, bottom - y);
    target.restore();
  }

  dispose(): void {
    this.canvas = null;
    this.context = null;
  }
}
