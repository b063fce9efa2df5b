// Finding a settings section by words: every section's title, description and keywords in both
// languages, normalised (decomposed, marks dropped, lower case), so "letras" finds Lyrics in the
// English interface. Every word must occur; sections whose title holds them all come first.
import { foldText } from "../i18n/fold-text";
import { supportedLanguages, type Language } from "../i18n/languages";
import { translate } from "../i18n/translate";
import { settingsSections, type SettingsSectionEntry } from "./settings-registry";

export interface SettingsSearchEntry {
  section: SettingsSectionEntry;
  title: string;
  description: string;
  haystack: string;
  normalizedTitle: string;
}


const titleOf = (section: SettingsSectionEntry, language: Language) => translate(`${section.prefix}.section_title`, undefined, language);
const descriptionOf = (section: SettingsSectionEntry, language: Language) => translate(`${section.prefix}.section_description`, undefined, language);
const keywordsOf = (section: SettingsSectionEntry, language: Language) => translate(`screens.settings.keywords.${section.id}`, undefined, language);

/** The search entries of every section, titles and descriptions in `language`. */
export function buildSearchEntries(language: Language): SettingsSearchEntry[] {
  return settingsSections.map((section) => {
    const pieces = supportedLanguages.flatMap((each) => [titleOf(section, each), descriptionOf(section, each), keywordsOf(section, each)]);
    const title = titleOf(section, language);
    return {
      section,
      title,
      description: descriptionOf(section, language),
      haystack: foldText(pieces.join("\n ")),
      normalizedTitle: foldText(title),
    };
  });
}

/** The query's words, normalised; none for a query of white space. */
export function searchWords(query: string): string[] {
  return foldText(query)
    .split(/\s+/u)
    .filter((word) => word !== "");
}

/** The matching entries, title matches first, registry order within each group; none without words. */
export function searchSettings(entries: readonly SettingsSearchEntry[], query: string): SettingsSearchEntry[] {
  const words = searchWords(query);
  if (words.length === 0) return [];
  const found = entries.filter((entry) => words.every((word) => entry.haystack.includes(word)));
  const byTitle = found.filter((entry) => words.every((word) => entry.normalizedTitle.includes(word)));
  return [...byTitle, ...found.filter((entry) => !byTitle.includes(entry))];
}
