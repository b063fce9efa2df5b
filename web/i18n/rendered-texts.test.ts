// Every key of the catalogue rendered in both languages: plain texts exactly as the catalogue
// writes them, and every text that takes values (placeholders, plural families) for a table of
// counts and values, held against the renderings recorded in `rendered-texts.snap.json`. A change
// of how keys are resolved (plural rules, placeholders, number formats, fallback) shows here.
import { describe, expect, it } from "vitest";

import { catalogue, lookupText } from "./catalogue";
import { supportedLanguages } from "./languages";
import { translate } from "./translate";

const keys = Object.freeze(
  (import.meta.glob<string>("./catalogue-keys.txt", { eager: true, query: "?raw", import: "default" })["./catalogue-keys.txt"] ?? "")
    .split("\n")
    .filter(Boolean),
);
const pluralForm = /_(zero|one|other)$/;
// Counts: none, the forms' edges, a grouped number, an exact million (a category no form has in
// pt-BR), a fraction.
const counts = [0, 1, 2, 21, 1234, 1_000_000, 1.5];
const placeholder = /\{\{\s*([^{}\s,]+)\s*(?:,\s*([^{}\s]+)\s*)?\}\}/g;

/** The names a text's placeholders use, with whether each is formatted as a number. */
function placeholdersOf(text: string): Map<string, boolean> {
  const names = new Map<string, boolean>();
  for (const [, name, format] of text.matchAll(placeholder)) names.set(name!, names.get(name!) === true || format === "number");
  return names;
}

/** Values for every placeholder of the texts: numbers where formatted as one, else a marked name. */
function valuesFor(texts: string[], count?: number): Record<string, unknown> {
  const values: Record<string, unknown> = {};
  for (const text of texts) for (const [name, numeric] of placeholdersOf(text)) values[name] = numeric ? 98765.4 : `‹${name}›`;
  if (count !== undefined) values.count = count;
  return values;
}

const families = [...new Set(keys.filter((key) => pluralForm.test(key)).map((key) => key.replace(pluralForm, "")))].filter(
  (base) => keys.includes(`${base}_other`),
);

describe("every key renders as before", () => {
  it("a text without values renders exactly as the catalogue writes it", () => {
    for (const language of supportedLanguages) {
      for (const key of keys) {
        const text = lookupText(catalogue[language], key);
        if (text === undefined || placeholdersOf(text).size > 0) continue;
        expect(translate(key, undefined, language), `${language} ${key}`).toBe(text);
      }
    }
  });

  it("texts with values and plural families render as recorded, for a table of counts", async () => {
    const rendered: Record<string, string> = {};
    for (const language of supportedLanguages) {
      for (const key of keys) {
        const text = lookupText(catalogue[language], key);
        if (text === undefined || placeholdersOf(text).size === 0) continue;
        rendered[`${language} ${key}`] = translate(key, valuesFor([text]), language);
        rendered[`${language} ${key} (no values)`] = translate(key, undefined, language);
      }
      for (const base of families) {
        const forms = keys.filter((key) => key.startsWith(`${base}_`) && pluralForm.test(key.slice(base.length)));
        const texts = forms.map((key) => lookupText(catalogue[language], key) ?? "");
        for (const count of counts) rendered[`${language} ${base} count=${count}`] = translate(base, valuesFor(texts, count), language);
      }
    }
    await expect(JSON.stringify(rendered, null, 1) + "\n").toMatchFileSnapshot("./rendered-texts.snap.json");
    // Some 20,000 renderings: seconds on a busy machine, past the default time limit.
  }, 60_000);
});
