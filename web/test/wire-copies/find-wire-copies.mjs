// Finds hand-written declarations that copy a wire type the core's registry describes. The page
// imports such types from ipc/generated; only a type the registry holds as a placeholder (any
// JSON value until its work lands) may be written by hand, with a comment that says until when.

const declaration = /^\s*(?:export\s+)?(?:declare\s+)?(?:interface|type|enum|class)\s+([A-Za-z_$][\w$]*)/;
const placeholderNote = "is a placeholder for any";

/**
 * The named types of the generated wire types, each marked whether it is a placeholder.
 * @param {string} generated the text of ipc/generated/wire-types.ts
 * @returns {Map<string, boolean>} name to placeholder
 */
export function registryNames(generated) {
  const names = new Map();
  let comment = "";
  for (const line of generated.split("\n")) {
    const trimmed = line.trim();
    if (trimmed.startsWith("/**") || trimmed.startsWith("*") || trimmed.startsWith("//")) {
      comment += trimmed + "\n";
      continue;
    }
    const found = /^export type ([A-Za-z_$][\w$]*)/.exec(line);
    if (found) names.set(found[1], comment.includes(placeholderNote));
    if (trimmed !== "") comment = "";
  }
  return names;
}

/**
 * Every problem with the hand-written files: a copy of a described type, or a placeholder's
 * stand-in without the comment that says until when it stays.
 * @param {Map<string, boolean>} names from registryNames
 * @param {{ path: string, text: string }[]} files the hand-written files
 * @returns {string[]} one line per problem, "path:line: ..."
 */
export function wireCopies(names, files) {
  /** @type {string[]} */
  const problems = [];
  for (const { path, text } of files) {
    const lines = text.split("\n");
    lines.forEach((line, index) => {
      const found = declaration.exec(line);
      const name = found?.[1];
      if (name === undefined || !names.has(name)) return;
      const where = `${path}:${index + 1}`;
      if (!names.get(name)) {
        problems.push(`${where}: ${name} is generated from the core's registry; import it from ipc/generated/wire-types`);
        return;
      }
      let above = index - 1;
      let comment = "";
      while (above >= 0 && /^\s*(\/\/|\/\*|\*)/.test(lines[above] ?? "")) comment = lines[above--] + "\n" + comment;
      if (!/\buntil\b/i.test(comment)) problems.push(`${where}: ${name} stands in for a placeholder; say in a comment above it until when`);
    });
  }
  return problems;
}
