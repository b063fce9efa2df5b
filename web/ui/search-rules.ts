// The shared rules that clean a route's search parameters. The router JSON-encodes each value,
// so one parameter may arrive as a boolean, a number or a string; a bad value is dropped or
// replaced by its default, never refused. Lengths count UTF-16 code units.

const digits = /^[0-9]{1,15}$/;

/** A number, or 1 to 15 decimal digits, that is a safe integer above 0; else no id. */
export function parsePositiveId(value: unknown): number | undefined {
  const id = typeof value === "number" ? value : typeof value === "string" && digits.test(value) ? Number(value) : Number.NaN;
  return Number.isSafeInteger(id) && id > 0 ? id : undefined;
}

export const maxLabelIds = 16;

/** Ids from a list, a comma-separated text or one number: each a safe integer above 0, first 16 distinct. */
export function parseLabelIds(value: unknown): number[] {
  const items: unknown[] = Array.isArray(value) ? value : typeof value === "string" ? value.split(",") : typeof value === "number" ? [value] : [];
  const ids: number[] = [];
  for (const item of items) {
    const id = Number(item);
    if (Number.isSafeInteger(id) && id > 0 && !ids.includes(id)) ids.push(id);
    if (ids.length === maxLabelIds) break;
  }
  return ids;
}

const controlCharacter = /[\u0000-\u001f\u007f]/;

/**
 * A folder path relative to its root: refused with a control character, a leading slash (after
 * backslashes become slashes) or a "." or ".." segment; empty segments dropped; empty is absent.
 */
export function parseFolderPath(value: string): string | undefined {
  if (controlCharacter.test(value)) return undefined;
  const slashed = value.replaceAll("\\", "/");
  if (slashed.startsWith("/")) return undefined;
  const segments = slashed.split("/").filter((segment) => segment !== "");
  if (segments.some((segment) => segment === "." || segment === "..")) return undefined;
  return segments.length > 0 ? segments.join("/") : undefined;
}

export const maxTextLength = 200;

/** A non-empty string cut to `max` code units; anything else is absent. */
export function textParam(value: unknown, max = maxTextLength): string | undefined {
  return typeof value === "string" && value !== "" ? value.slice(0, max) : undefined;
}

/** One of `values`, else `fallback`. */
export function enumParam<T extends string>(value: unknown, values: readonly T[], fallback: T): T {
  return typeof value === "string" && (values as readonly string[]).includes(value) ? (value as T) : fallback;
}

/** A number, or a string that converts to one. */
export function numberParam(value: unknown): number | undefined {
  if (typeof value === "number") return value;
  if (typeof value === "string" && value.trim() !== "") return Number(value);
  return undefined;
}
