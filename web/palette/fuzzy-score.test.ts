import { describe, expect, it } from "vitest";

import { foldText } from "../i18n/fold-text";
import { rankCommands } from "./actions-provider";
import { fuzzyScore } from "./fuzzy-score";
import type { ShortcutAction } from "../shortcuts/shortcut-registry";

describe("fuzzyScore against \"Go to Home\"", () => {
  it.each<[string, string, number | undefined]>([
    ["a prefix: 1000 − the label's length", "go", 990],
    ["a word start after the blank at 5", "home", 795],
    ["a word start after the blank at 2", "to", 798],
    ["a substring inside a word", "om", 593],
    ["characters in order with gaps 2 and 2", "gth", 396],
    ["letters that are not there", "xyz", undefined],
    ["an empty query", "", 0],
    ["a blank query", "   ", 0],
    ["letter case and accents folded", "GÖ", 990],
  ])("%s (%j)", (_why, query, expected) => {
    expect(fuzzyScore("Go to Home", query)).toBe(expected);
  });

  it.each<[string, string, string, number]>([
    ["a word start after - _ / or .", "Play-next", "next", 800 - 4],
    ["the first word start counts, not a later one", "a.b a.b", "b", 800 - 1],
    ["a word start beats an earlier match inside a word", "abc c", "c", 800 - 3],
    ["large gaps bottom out at 1", `a${"x".repeat(500)}b`, "ab", 1],
  ])("%s", (_why, label, query, expected) => {
    expect(fuzzyScore(label, query)).toBe(expected);
  });
});

const action = (id: string, label: string, extra: Partial<ShortcutAction> = {}): ShortcutAction => ({
  id,
  label,
  group: "general",
  scope: "app",
  defaultBindings: [],
  run: () => {},
  ...extra,
});

const rankedLabels = (actions: ShortcutAction[], query: string, language = "en") =>
  rankCommands(actions, query, (a) => a.label, language).map((ranked) => ranked.label);

describe("the ranking of commands", () => {
  it("puts a word start above letters that only occur in order, and leaves out the ones that do not match", () => {
    const actions = [action("a", "Skip the track"), action("b", "Go to Settings"), action("c", "Pause")];
    expect(rankedLabels(actions, "set")).toEqual(["Go to Settings", "Skip the track"]);
  });

  it("orders equal scores by the language's collation", () => {
    const actions = [action("a", "Zebra"), action("b", "Ávila"), action("c", "Bela"), action("d", "Avila")];
    expect(rankedLabels(actions, "", "pt-BR")).toEqual(["Avila", "Ávila", "Bela", "Zebra"]);
  });

  it("leaves out hidden and disabled actions", () => {
    const actions = [action("a", "Open"), action("b", "Open hidden", { hideFromPalette: true }), action("c", "Open disabled", { isEnabled: () => false }), action("d", "Open enabled", { isEnabled: () => true })];
    expect(rankedLabels(actions, "open")).toEqual(["Open", "Open enabled"]);
  });
});

describe("the ranking over labels folded once", () => {
  // The plain ranking: every label scored as it stands, then the score and the collation.
  const reference = (labels: string[], query: string, language: string) => {
    const collator = new Intl.Collator(language);
    return labels
      .flatMap((label) => {
        const score = fuzzyScore(label, query);
        return score === undefined ? [] : [{ label, score }];
      })
      .sort((a, b) => b.score - a.score || collator.compare(a.label, b.label))
      .map((ranked) => ranked.label);
  };
  const labels = ["Go to Home", "Go to Settings", "Ávila", "Avila", "FORRÓ mix", "forro", "Skip the track", "Play next", "Ｆｕｌｌ width", "Straße", "Ångström"];
  const actions = labels.map((label, index) => action(String(index), label));

  it.each(["", "go", "GO T", "set", "avi", "Á", "forró", "ro", "s t", "ß", "angst", "full", "zz", "  p  "])("answers %j as the plain ranking does", (query) => {
    for (const language of ["en", "pt-BR"]) {
      const folded = rankCommands(actions, query, (a) => ({ shown: a.label, folded: foldText(a.label) }), language).map((ranked) => ranked.label);
      expect(folded).toEqual(reference(labels, query, language));
    }
  });
});
