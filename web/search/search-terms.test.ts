import { describe, expect, it } from "vitest";

import { stripSearchTerms, withSearchTip } from "./search-terms";

describe("the words of a search without its filter terms", () => {
  it.each([
    ['artist:"the beatles" help', "help", "a quoted value goes with its term"],
    ["YEAR:1990..1999  abbey  road", "abbey road", "any letter case; blanks collapsed"],
    ["rock is:", "rock", "a term with no value is removed"],
    ["foo:bar", "foo:bar", "a term the core does not read is a word"],
    ["xartist:abba", "xartist:abba", "a term glued to a word is part of the word"],
    ["is:liked is:lossless", "", "terms side by side are all removed"],
    ["  Genre:jazz   blue\ttrain Rating:>=4 label:chill ", "blue train", "every kind, blanks of any sort"],
    ['album:"unfinished quote', "", "an unclosed quote runs to the end"],
    ["Forró", "Forró", "words are left as typed"],
  ])("%j gives %j (%s)", (query, words) => {
    expect(stripSearchTerms(query)).toBe(words);
  });
});

describe("picking a search tip", () => {
  it.each([
    ["rock   ", "is:liked", "rock is:liked"],
    ["", "is:liked", "is:liked"],
    ["   ", "year:1990..1999", "year:1990..1999"],
    ["  deep purple", 'artist:"the beatles"', '  deep purple artist:"the beatles"'],
  ])("%j with %j gives %j", (box, example, text) => {
    expect(withSearchTip(box, example)).toBe(text);
  });
});
