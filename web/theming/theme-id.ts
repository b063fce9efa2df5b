// The id a new theme gets from its name: decomposed, the combining marks U+0300 to U+036F
// dropped, lower case, every run of other characters than a-z and 0-9 one hyphen, at most 60
// characters; "theme" when nothing is left, and "-2", "-3"… until it is free.

const idLength = 60;

/** The bare id of a name, before it is made free. */
export function themeIdBase(name: string): string {
  const folded = name
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "")
    .slice(0, idLength)
    .replace(/-+$/, "");
  return folded === "" ? "theme" : folded;
}

/** The name's id, made free of every id in `taken`. */
export function themeIdFromName(name: string, taken: Iterable<string>): string {
  const used = new Set(taken);
  const base = themeIdBase(name);
  if (!used.has(base)) return base;
  for (let n = 2; ; n++) {
    const candidate = `${base}-${n}`;
    if (!used.has(candidate)) return candidate;
  }
}
