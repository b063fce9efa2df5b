// A lyrics hit's snippet: the match between its markers, everything as text.
import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";

import { LyricsSnippet, snippetParts } from "./lyrics-snippet";

describe("the snippet", () => {
  it.each<[string, string, { text: string; match: boolean }[]]>([
    ["text, a match, text", "a\u0001b\u0002c", [{ text: "a", match: false }, { text: "b", match: true }, { text: "c", match: false }]],
    ["two matches", "\u0001one\u0002 and \u0001two\u0002", [{ text: "one", match: true }, { text: " and ", match: false }, { text: "two", match: true }]],
    ["no markers", "just words", [{ text: "just words", match: false }]],
    ["a match left open runs to the end", "a\u0001bc", [{ text: "a", match: false }, { text: "bc", match: true }]],
    ["an end marker alone is dropped", "a\u0002b", [{ text: "a", match: false }, { text: "b", match: false }]],
    ["an empty match gives nothing", "a\u0001\u0002b", [{ text: "a", match: false }, { text: "b", match: false }]],
    ["empty", "", []],
  ])("%s", (_reason, snippet, expected) => {
    expect(snippetParts(snippet)).toEqual(expected);
  });

  it("wraps only the match in an element and never shows the markers", () => {
    expect(renderToStaticMarkup(<LyricsSnippet snippet={"a\u0001b\u0002c"} />)).toBe('a<mark data-zuno-part="match" class="rounded-sm bg-primary/20 px-0.5 text-foreground">b</mark>c');
  });

  it("shows markup in a lyric line as its characters, making no element of it", () => {
    const markup = renderToStaticMarkup(<LyricsSnippet snippet={'<img src=x onerror=alert(1)> \u0001<b>bold</b>\u0002'} />);
    expect(markup).not.toContain("<img");
    expect(markup).not.toContain("<b>");
    expect(markup).toBe('&lt;img src=x onerror=alert(1)&gt; <mark data-zuno-part="match" class="rounded-sm bg-primary/20 px-0.5 text-foreground">&lt;b&gt;bold&lt;/b&gt;</mark>');
  });
});
