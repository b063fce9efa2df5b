// The tint of a cover's placeholder: one of six, picked by the FNV-1a 32-bit hash of the name's
// UTF-16 code units, so one name always gets the same colour.

export const coverTints = ["primary", "info", "success", "warning", "destructive", "accent"] as const;
export type CoverTint = (typeof coverTints)[number];

export function fnv1a32(text: string): number {
  let hash = 0x811c9dc5;
  for (let index = 0; index < text.length; index += 1) {
    hash ^= text.charCodeAt(index);
    hash = Math.imul(hash, 0x01000193) >>> 0;
  }
  return hash >>> 0;
}

export function coverTint(name: string): CoverTint {
  return coverTints[fnv1a32(name) % coverTints.length] ?? "primary";
}

/** The placeholder's letter: the first character of the trimmed name in upper case, or none. */
export function placeholderLetter(name: string): string {
  const first = Array.from(name.trim())[0];
  return first ? first.toLocaleUpperCase() : "";
}
