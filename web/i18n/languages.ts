// The interface languages and the choice of the one the page starts in.

export const supportedLanguages = ["en", "pt-BR"] as const;
export type Language = (typeof supportedLanguages)[number];

export const fallbackLanguage: Language = "en";

/** The names the language select shows, the same in both languages. */
export const languageNames: Readonly<Record<Language, string>> = Object.freeze({
  en: "English",
  "pt-BR": "Português (Brasil)",
});

/** Exact and case-sensitive: "pt", "pt-br" and "en-US" are not supported values. */
export function isSupportedLanguage(value: unknown): value is Language {
  return typeof value === "string" && (supportedLanguages as readonly string[]).includes(value);
}

/** A browser language tag reduced to a supported language: any Portuguese is `pt-BR`. */
export function browserLanguage(tag: string): Language {
  const first = tag.split(/[-_.]/, 1)[0] ?? "";
  return first.toLowerCase() === "pt" ? "pt-BR" : "en";
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null;
}

/** The seed's `settings.general.language`, when the seed holds a supported one. */
function seededLanguage(seed: unknown): Language | undefined {
  if (!isObject(seed) || !isObject(seed.settings) || !isObject(seed.settings.general)) return undefined;
  const language = seed.settings.general.language;
  return isSupportedLanguage(language) ? language : undefined;
}

/**
 * The start-up choice: the seeded setting when supported, else the browser's language, else
 * English. `browser` is the web view's language tag, empty or undefined when it reports none.
 */
export function chooseStartLanguage(seed: unknown, browser: string | undefined): Language {
  const seeded = seededLanguage(seed);
  if (seeded) return seeded;
  if (browser) return browserLanguage(browser);
  return fallbackLanguage;
}

/** The start language of this page, from the core's seed and the web view's language. */
export function startLanguage(): Language {
  const scope = globalThis as { __ZUNO_BOOTSTRAP__?: unknown; navigator?: { language?: string } };
  return chooseStartLanguage(scope.__ZUNO_BOOTSTRAP__, scope.navigator?.language);
}
