import { Text } from "@codemirror/state";
import { describe, expect, it } from "vitest";

import { sameText } from "./editor-text";

const docOf = (text: string) => Text.of(text.split(/\r\n?|\n/));

describe("sameText", () => {
  // Each case against the joined document, which is what the editor compared before.
  it.each([
    ["the same text", "a {}\nb {}", "a {}\nb {}"],
    ["a longer file", "a {}", "a {}\n"],
    ["a shorter file", "a {}\n", "a {}"],
    ["the same length, one character changed", "a { color: red; }", "a { color: rex; }"],
    ["the same length, the break moved", "ab\nc", "a\nbc"],
    ["an empty document and file", "", ""],
    // The editor reads Windows breaks as one: a file kept with them never reads as its document.
    ["a file with Windows breaks", "a {}\r\nb {}", "a {}\r\nb {}"],
  ])("%s", (_, docText, file) => {
    const doc = docOf(docText);
    expect(sameText(doc, file)).toBe(doc.toString() === file);
  });
});
