// A translated text with values, looked up once with a mark in place of each value and filled in
// per use by plain text replacement: the rows of a long table name themselves without a
// translation lookup per row and per render.

const markOf = (slot: number) => `\u0000${slot}\u0000`;
const markPattern = /\u0000(\d+)\u0000/;

/**
 * The text that `lookup` gives for `names`, as a function of their values. A value the text does
 * not use is left out, as the lookup itself would.
 */
export function textTemplate<Name extends string>(names: readonly Name[], lookup: (marks: Record<Name, string>) => string): (values: Record<Name, string>) => string {
  const marks = Object.fromEntries(names.map((name, slot) => [name, markOf(slot)])) as Record<Name, string>;
  // Split on the marks: even places are the text between them, odd places the slots.
  const parts = lookup(marks).split(markPattern);
  return (values) => {
    let text = "";
    for (let i = 0; i < parts.length; i++) text += i % 2 === 0 ? parts[i] : values[names[Number(parts[i])]!];
    return text;
  };
}
