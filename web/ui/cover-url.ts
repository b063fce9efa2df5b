// Addresses of the pictures the core serves on its `zuno` scheme. The host is always
// `localhost`: a form like `zuno://cover/…` would make `cover` the host.

export type ZunoAssetKind = "cover" | "background";

export const coverSizes = [64, 128, 256, 512] as const;
export type CoverSize = (typeof coverSizes)[number];

/** `zuno://localhost/<kind>/<id>`, the id encoded; empty for an empty id. */
export function zunoSchemeUrl(kind: ZunoAssetKind, id: string | null | undefined): string {
  if (!id) return "";
  return `zuno://localhost/${kind}/${encodeURIComponent(id)}`;
}

/**
 * A cover's thumbnail (the core's 512 when no size is given); empty for no hash. The hash is the
 * stored cover's name as the core's records carry it, "<32 hex digits>.jpg".
 */
export function coverUrl(hash: string | null | undefined, size?: CoverSize): string {
  if (!hash) return "";
  const url = zunoSchemeUrl("cover", hash);
  return size === undefined ? url : `${url}?s=${size}`;
}

/** The smallest thumbnail that covers `cssPixels` at the pixel ratio (ratios under 1 count as 1). */
export function pickCoverSize(cssPixels: number, pixelRatio: number): CoverSize {
  const needed = cssPixels * Math.max(1, pixelRatio);
  return coverSizes.find((size) => size >= needed) ?? 512;
}

const windowPixelRatio = () => (typeof window === "undefined" ? 1 : window.devicePixelRatio || 1);

/** The thumbnail for a box of `cssPixels` on this window's screen. */
export function coverUrlForPixels(hash: string | null | undefined, cssPixels: number, pixelRatio: number = windowPixelRatio()): string {
  return coverUrl(hash, pickCoverSize(cssPixels, pixelRatio));
}
