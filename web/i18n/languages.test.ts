import { describe, expect, it } from "vitest";

import { chooseStartLanguage, isSupportedLanguage } from "./languages";

const seed = (language: unknown) => ({ settings: { general: { language } } });

describe("the start language", () => {
  it.each([
    ["a supported seed wins over the browser", seed("pt-BR"), "en-US", "pt-BR"],
    ["an inexact seed is ignored and any Portuguese browser gives pt-BR", seed("pt"), "pt-PT", "pt-BR"],
    ["the browser tag is split at _ and compared without case", undefined, "PT_br", "pt-BR"],
    ["a tag split at . too", undefined, "pt.UTF-8", "pt-BR"],
    ["British English is English", undefined, "en-GB", "en"],
    ["an unsupported language is English", undefined, "fr", "en"],
    ["Latin-American Spanish is English", undefined, "es-419", "en"],
    ["no seed and no browser language", undefined, undefined, "en"],
    ["an empty browser tag counts as none", undefined, "", "en"],
    ["a seed whose general group is no object", { settings: { general: "pt-BR" } }, "en", "en"],
    ["a seed that is no object", "pt-BR", undefined, "en"],
    ["a null seed", null, "pt", "pt-BR"],
  ])("%s", (_reason, bootstrap, browser, expected) => {
    expect(chooseStartLanguage(bootstrap, browser)).toBe(expected);
  });

  it("supports exactly the two codes", () => {
    expect(["en", "pt-BR", "pt", "pt-br", "en-US", "EN", 1].map(isSupportedLanguage)).toEqual([
      true, true, false, false, false, false, false,
    ]);
  });
});
