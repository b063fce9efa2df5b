import { describe, expect, it } from "vitest";

import { readFileSync } from "node:fs";

import { supportedLanguages, type Language } from "./languages";
import { translate } from "./translate";
import { createTranslator, translateWith, translator } from "./translator";

// A small catalogue where each language lacks what the case needs it to lack.
const texts: Record<Language, Record<string, string>> = {
  en: {
    "songs_one": "{{count, number}} song",
    "songs_other": "{{count, number}} songs",
    "saved_zero": "Nothing saved",
    "saved_one": "one saved",
    "saved_other": "{{count}} saved",
    "only_en": "English only",
    "only_en_other": "English plural",
    "greeting": "Hello {{name}}, {{place}}",
  },
  "pt-BR": {
    "songs_one": "{{count, number}} música",
    "songs_other": "{{count, number}} músicas",
    "saved_zero": "Nada salvo",
    "saved_one": "um salvo",
    "saved_other": "{{count}} salvos",
    "greeting": "Olá {{name}}, {{place}}",
  },
};
// Flat keys: the small catalogue's texts sit at the top of the tree.
const small = createTranslator({ en: { translation: texts.en }, "pt-BR": { translation: texts["pt-BR"] } }, "en");
const resolve = (language: Language, key: string, values?: Record<string, unknown>) => translateWith(small, key, values, language);

describe("resolving a key", () => {
  it.each<[string, Language, string, Record<string, unknown> | undefined, string]>([
    ["en: 0 is other", "en", "songs", { count: 0 }, "0 songs"],
    ["en: 1 is one", "en", "songs", { count: 1 }, "1 song"],
    ["en: 2 is other", "en", "songs", { count: 2 }, "2 songs"],
    ["pt-BR: 0 is one", "pt-BR", "songs", { count: 0 }, "0 música"],
    ["pt-BR: 2 is other", "pt-BR", "songs", { count: 2 }, "2 músicas"],
    ["en: _zero wins for 0", "en", "saved", { count: 0 }, "Nothing saved"],
    ["pt-BR: _zero wins for 0", "pt-BR", "saved", { count: 0 }, "Nada salvo"],
    ["1 in a _zero family takes _one", "pt-BR", "saved", { count: 1 }, "um salvo"],
    ["an exact million in pt-BR takes pt-BR's other, not English", "pt-BR", "songs", { count: 1_000_000 }, "1.000.000 músicas"],
    ["a key missing in pt-BR comes from English", "pt-BR", "only_en", undefined, "English only"],
    ["a plural form missing in pt-BR comes from English", "pt-BR", "only_en", { count: 5 }, "English plural"],
    ["a key missing in both gives its path", "pt-BR", "no.such.key", { count: 1 }, "no.such.key"],
    ["a count that is no number picks no form", "en", "songs", { count: "1" }, "songs"],
    ["number formatting follows the language: en", "en", "songs", { count: 1234 }, "1,234 songs"],
    ["number formatting follows the language: pt-BR", "pt-BR", "songs", { count: 1234 }, "1.234 músicas"],
  ])("%s", (_reason, language, key, values, expected) => {
    expect(resolve(language, key, values)).toBe(expected);
  });

  it.each<[string, Record<string, unknown> | undefined, string]>([
    ["a value passed as undefined becomes empty", { name: undefined, place: "x" }, "Hello , x"],
    ["a value passed as null becomes empty", { name: null, place: "x" }, "Hello , x"],
    ["a name not passed stays as written", { name: "Ana" }, "Hello Ana, {{place}}"],
    ["no values at all leave every placeholder", undefined, "Hello {{name}}, {{place}}"],
    ["values are inserted unescaped", { name: "<b>&", place: 0 }, "Hello <b>&, 0"],
  ])("%s", (_reason, values, expected) => {
    expect(resolve("en", "greeting", values)).toBe(expected);
  });
});

describe("the catalogue through the translator", () => {
  it("reads the rows that show the rules at work", () => {
    expect(translate("components.command_palette.songs_item", { count: 0 }, "en")).toBe("0 songs");
    expect(translate("components.command_palette.songs_item", { count: 0 }, "pt-BR")).toBe("0 música");
    expect(translate("components.online_settings.cache.size", { count: 0 }, "pt-BR")).toBe("Nada salvo ainda");
    expect(translate("components.online_settings.cache.size", { count: 3, entries: "3", size: "2 kB" }, "en")).toBe(
      "3 saved answers, 2 kB",
    );
    expect(translate("screens.album_detail.truncated", { count: 1 }, "pt-BR")).toBe(
      "Mostrando a primeira música deste álbum.",
    );
  });
});

describe("texts looked up without values", () => {
  // Every key of the catalogue, a key naming a group of texts and a key found nowhere, each
  // looked up twice (the second answer is the remembered one), against the translator itself.
  const keys = [
    ...readFileSync(new URL("./catalogue-keys.txt", import.meta.url), "utf8")
      .split("\n")
      .filter((line) => line !== ""),
    "components.theme_selector",
    "no.such.key",
  ];
  it.each([...supportedLanguages])("equal the translator's own in %s, the first time and again", (language) => {
    const direct = keys.map((key) => translateWith(translator, key, undefined, language));
    expect(keys.map((key) => translate(key, undefined, language))).toEqual(direct);
    expect(keys.map((key) => translate(key, undefined, language))).toEqual(direct);
  });

  it("stay apart by language, and a lookup with values still inserts them", () => {
    const key = "components.theme_selector.menu.actions";
    expect(translate(key, undefined, "en")).toBe(translateWith(translator, key, undefined, "en"));
    expect(translate(key, undefined, "pt-BR")).toBe(translateWith(translator, key, undefined, "pt-BR"));
    expect(translate(key, undefined, "pt-BR")).not.toBe(translate(key, undefined, "en"));
    expect(translate(key, { name: "Linen" }, "en")).toBe(translateWith(translator, key, { name: "Linen" }, "en"));
    expect(translate(key, { name: "Linen" }, "en")).toContain("Linen");
  });
});
