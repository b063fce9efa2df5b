import { describe, expect, it } from "vitest";

import { settingsAnchors, validateSettingsSearch } from "./settings-anchors";
import { foldText, shownEmptyQuery } from "../i18n/fold-text";
import { buildSearchEntries, searchSettings } from "./settings-search";
import { settingsSections, settingsTabIds } from "./settings-registry";

const english = buildSearchEntries("en");
const ids = (query: string, entries = english) => searchSettings(entries, query).map((entry) => entry.section.id);

describe("the section registry", () => {
  it("holds 41 sections, each in the tab the route's validation gives it", () => {
    expect(settingsSections).toHaveLength(41);
    expect(new Set(settingsSections.map((entry) => entry.id)).size).toBe(41);
    for (const entry of settingsSections) {
      expect(settingsTabIds).toContain(entry.tab);
      expect(settingsAnchors[entry.tab]).toContain(entry.id);
      expect(validateSettingsSearch({ setting: entry.id })).toEqual({ section: entry.tab, setting: entry.id });
    }
  });

  // The router gives a screen the raw parameters with the validated ones laid over them, and the
  // screen validates that again: it must come out as the first validation did.
  it.each([
    [{ section: "general", setting: "labels" }, { section: "general" }],
    [{ section: "audio", setting: "language" }, { section: "audio" }],
    [{ setting: "equalizer" }, { section: "audio", setting: "equalizer" }],
    [{ section: "nowhere", setting: "fonts" }, { section: "appearance", setting: "fonts" }],
    [{ section: "general", setting: "window" }, { section: "general", setting: "window" }],
  ])("validating %o again over the raw parameters gives %o", (raw, validated) => {
    const first = validateSettingsSearch(raw);
    expect(first).toEqual(validated);
    expect(validateSettingsSearch({ ...raw, ...first })).toEqual(validated);
  });

  it("has a title, a description and keywords in both languages for every section", () => {
    for (const language of ["en", "pt-BR"] as const) {
      for (const entry of buildSearchEntries(language)) {
        expect(entry.title, entry.section.id).not.toMatch(/section_title$/);
        expect(entry.description, entry.section.id).not.toMatch(/section_description$/);
        expect(entry.haystack, entry.section.id).not.toContain("screens.settings.keywords");
      }
    }
  });
});

describe("searchSettings", () => {
  it.each([
    // A Portuguese word finds its section while the interface is English.
    ["letras finds Lyrics through its Portuguese texts", "letras", (found: string[]) => expect(found).toContain("lyrics")],
    // The title match leads, although other sections mention fonts further down.
    ["fonts lists the fonts section first", "fonts", (found: string[]) => {
      expect(found[0]).toBe("fonts");
      expect(found.length).toBeGreaterThan(1);
    }],
    ["marks and case do not matter", "ÁUDIO", (found: string[]) => expect(found).toContain("output_device")],
    ["a query of spaces searches nothing", "   \t ", (found: string[]) => expect(found).toEqual([])],
  ])("%s", (_name, query, check) => check(ids(query)));

  it("needs every word: two words match only sections holding both", () => {
    const both = ids("theme fonts");
    expect(both.length).toBeGreaterThan(0);
    expect(both.length).toBeLessThan(ids("theme").length);
    expect(both.length).toBeLessThan(ids("fonts").length);
    for (const entry of searchSettings(english, "theme fonts")) {
      expect(entry.haystack).toContain("theme");
      expect(entry.haystack).toContain("fonts");
    }
  });

  it("keeps the registry order within title matches and within the rest", () => {
    const order = (id: string) => settingsSections.findIndex((entry) => entry.id === id);
    const found = searchSettings(english, "visualizer");
    const byTitle = found.filter((entry) => entry.normalizedTitle.includes("visualizer"));
    const rest = found.slice(byTitle.length);
    expect(found.slice(0, byTitle.length)).toEqual(byTitle);
    expect(rest.length).toBeGreaterThan(0);
    for (const group of [byTitle, rest]) {
      const positions = group.map((entry) => order(entry.section.id));
      expect(positions).toEqual([...positions].sort((a, b) => a - b));
    }
  });

  it("shows titles in the interface language while matching either", () => {
    const portuguese = buildSearchEntries("pt-BR");
    const lyrics = searchSettings(portuguese, "lyrics").find((entry) => entry.section.id === "lyrics");
    expect(lyrics?.title).toBe("Letras");
  });
});

describe("the empty state's query", () => {
  it("is trimmed and cut to its first 40 characters", () => {
    const query = `  ${"q".repeat(20)}${"x".repeat(40)}  `;
    expect(ids(query)).toEqual([]);
    expect(shownEmptyQuery(query)).toBe(`${"q".repeat(20)}${"x".repeat(20)}`);
  });

  it("counts characters, not code units", () => {
    expect(shownEmptyQuery("🎵".repeat(50))).toBe("🎵".repeat(40));
  });
});

it("normalises by decomposing, dropping marks and lower-casing", () => {
  expect(foldText("Configurações Ção É")).toBe("configuracoes cao e");
});
