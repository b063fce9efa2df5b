// Hex colours and the WCAG 2 contrast ratio, shared by the theme applier, the cover accent and
// the theme editor.

export interface Rgba {
  r: number;
  g: number;
  b: number;
  /** 0 to 255. */
  a: number;
}

const hexColor = /^#(?:[0-9a-f]{3}|[0-9a-f]{4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;

/** `#` and 3, 4, 6 or 8 hexadecimal digits, in any letter case. */
export function isHexColor(value: unknown): value is string {
  return typeof value === "string" && hexColor.test(value);
}

/** The colour's channels (0 to 255); short forms double each digit, no alpha digits is 255. */
export function parseHexColor(value: string): Rgba | null {
  if (!isHexColor(value)) return null;
  let digits = value.slice(1);
  if (digits.length <= 4) digits = [...digits].map((digit) => digit + digit).join("");
  const channel = (index: number) => Number.parseInt(digits.slice(index * 2, index * 2 + 2), 16);
  return { r: channel(0), g: channel(1), b: channel(2), a: digits.length === 8 ? channel(3) : 255 };
}

const linear = (channel: number) => {
  const c = channel / 255;
  return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
};

/** Relative luminance of an opaque colour. */
export function luminance({ r, g, b }: { r: number; g: number; b: number }): number {
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

/**
 * The contrast of `foreground` over `background` (1 to 21), the foreground first composited over
 * the background by its own alpha (the background's alpha is ignored); null when either does not
 * parse.
 */
export function contrastRatio(foreground: string, background: string): number | null {
  const fg = parseHexColor(foreground);
  const bg = parseHexColor(background);
  if (!fg || !bg) return null;
  const alpha = fg.a / 255;
  const over = (f: number, b: number) => f * alpha + b * (1 - alpha);
  const top = luminance({ r: over(fg.r, bg.r), g: over(fg.g, bg.g), b: over(fg.b, bg.b) });
  const bottom = luminance(bg);
  const [lighter, darker] = top >= bottom ? [top, bottom] : [bottom, top];
  return (lighter + 0.05) / (darker + 0.05);
}

const hexByte = (channel: number) => Math.min(255, Math.max(0, Math.round(channel))).toString(16).padStart(2, "0");

/** `#rrggbb`, each channel rounded and clamped to 0..255. */
export function toHex6({ r, g, b }: { r: number; g: number; b: number }): string {
  return `#${hexByte(r)}${hexByte(g)}${hexByte(b)}`;
}

/** The channel-wise mix of two colours at `t` (0 gives `from`, 1 gives `to`). */
export function mixRgb(from: Rgba, to: Rgba, t: number): Rgba {
  const at = (a: number, b: number) => a + (b - a) * t;
  return { r: at(from.r, to.r), g: at(from.g, to.g), b: at(from.b, to.b), a: 255 };
}
