// How well a label answers a palette query: a prefix beats a word start, which beats a match
// anywhere, which beats the query's characters in order; higher is better, undefined for none.
import { foldText } from "../i18n/fold-text";

const wordSeparators = new Set([" ", "\t", "\n", "\r", "\f", "\v", "-", "_", "/", "."]);

function isSeparator(character: string): boolean {
  return wordSeparators.has(character) || /\s/u.test(character);
}

/** The score of `label` for `query`, compared in the page's text fold. */
export function fuzzyScore(label: string, query: string): number | undefined {
  return foldedFuzzyScore(foldText(label), foldedQuery(query));
}

/** The query as `foldedFuzzyScore` takes it: folded and trimmed. */
export function foldedQuery(query: string): string {
  return foldText(query).trim();
}

/** `fuzzyScore` over a label already folded and a query from `foldedQuery`, so a list of labels
 * folded once is scored on each letter without folding them again. */
export function foldedFuzzyScore(text: string, wanted: string): number | undefined {
  if (wanted === "") return 0;
  if (text.startsWith(wanted)) return 1000 - text.length;

  let found = text.indexOf(wanted, 1);
  while (found !== -1) {
    if (isSeparator(text.charAt(found - 1))) return 800 - (found - 1);
    found = text.indexOf(wanted, found + 1);
  }

  const anywhere = text.indexOf(wanted);
  if (anywhere !== -1) return 600 - anywhere;

  // Each character of the query at the first place after the previous match.
  let gaps = 0;
  let previous = -1;
  for (const character of wanted) {
    const at = text.indexOf(character, previous + 1);
    if (at === -1) return undefined;
    if (previous !== -1) gaps += at - previous - 1;
    previous = at + character.length - 1;
  }
  return Math.max(1, 400 - gaps);
}
