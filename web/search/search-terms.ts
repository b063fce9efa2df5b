// The words of a search without its filter terms, and the search tips' insertion into the box.
// The core reads the terms (`artist:`, `year:` …); the page only needs the plain words, to
// compare them with names.

const filterTerm = /(^|\s)(?:artist|album|genre|label|year|is|rating):(?:"[^"]*"?|\S*)/giu;

/**
 * Removes every filter term, in any letter case, with its value (a quoted text, or everything up
 * to the next blank), collapses runs of blanks and trims. A term glued to a word ("foo:bar",
 * "xartist:a") is a word.
 */
export function stripSearchTerms(text: string): string {
  // A term takes the blank before it with it; the one after stays, so terms side by side are all
  // found.
  return text.replace(filterTerm, "$1").replace(/\s+/gu, " ").trim();
}

/** The box's text after picking a search tip: the example alone in an empty box, else the text
 * without its trailing blanks, one blank and the example. */
export function withSearchTip(box: string, example: string): string {
  const kept = box.trimEnd();
  return kept === "" ? example : `${kept} ${example}`;
}
