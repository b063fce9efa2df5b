// Whether the now-playing view hides the page under it: only when its own background colour is
// opaque, so nothing of the page could show through (a theme's colours may carry an alpha).

/**
 * Whether a computed CSS colour (`rgb(…)`, `rgba(…)`, or a colour function with `/ alpha`) has no
 * transparency. Anything it cannot read counts as see-through, which keeps the page drawn.
 */
export function isOpaqueColor(text: string): boolean {
  const match = /^[a-z-]+\((.*)\)$/i.exec(text.trim());
  if (!match) return false;
  const inside = match[1]!;
  const slash = inside.split("/");
  if (slash.length > 2) return false;
  const alphaText = slash.length === 2 ? slash[1]!.trim() : inside.includes(",") ? inside.split(",")[3]?.trim() : undefined;
  if (alphaText === undefined) return inside.includes(",") ? inside.split(",").length === 3 : true;
  const alpha = alphaText.endsWith("%") ? Number(alphaText.slice(0, -1)) / 100 : Number(alphaText);
  return Number.isFinite(alpha) && alpha >= 1;
}
