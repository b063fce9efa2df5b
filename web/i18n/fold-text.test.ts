import { describe, expect, it } from "vitest";

import { foldText, shownEmptyQuery } from "./fold-text";

describe("the text fold", () => {
  const combining = "Forro\u0301"; // the accent typed as a separate combining mark
  it.each([
    ["Forró", "forro"],
    ["Forró", "FORRÓ"],
    ["forro", "Forró"],
    ["FORRO", "forró"],
    [combining, "Forró"],
    ["Forró", combining],
    ["Música Popular Brasileira", "musica popular brasileira"],
  ])("%s and %s fold alike", (left, right) => {
    expect(foldText(left)).toBe(foldText(right));
  });

  it("keeps letters that are not accents apart", () => {
    expect(foldText("Rock/Pop")).toBe("rock/pop");
    expect(foldText("Ø")).not.toBe(foldText("O"));
  });
});

describe("the shown query with an ellipsis", () => {
  it.each([
    ["a query of 40 characters stays whole", "x".repeat(40), "x".repeat(40)],
    ["a longer one is cut to 40 and ends in …", "y".repeat(41), `${"y".repeat(40)}…`],
    ["it is trimmed first", `  ${"z".repeat(40)}  `, "z".repeat(40)],
    ["it counts characters, not code units", "🎵".repeat(45), `${"🎵".repeat(40)}…`],
  ])("%s", (_name, query, shown) => {
    expect(shownEmptyQuery(query, { ellipsis: true })).toBe(shown);
  });
});
