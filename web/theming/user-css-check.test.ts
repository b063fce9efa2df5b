import { describe, expect, it } from "vitest";

import { checkUserCss, userCssByteLimit, utf8Length } from "./user-css-check";

const issues = (text: string) => checkUserCss(text).issues.map(({ kind, line }) => `${line}:${kind}`);

describe("the user stylesheet checker", () => {
  it.each<[string, string, string[]]>([
    ["a clean sheet", "a { color: red; }\n@media (x) { b { c: d } }", []],
    ["one brace too many", "a { color: red; }}", ["1:unmatched-close"]],
    ["a block never closed, reported where it opened", "a {\n  color: red;\n  b: c;\n  d: e;", ["1:unclosed-block"]],
    ["an unclosed comment at its first line", "a {}\n/* note\nmore", ["2:unclosed-comment"]],
    ["a comment hides braces and quotes", "/* } ' { */ a {}", []],
    ["a quote ends at the line break", 'a { content: "x;\n}', ["1:unclosed-string"]],
    ["an escaped quote stays in the string", 'a { content: "a\\"b"; }', []],
    ["braces inside a string do not count", "a { content: '}}'; }", []],
    ["@import in any letter case", "@IMPORT url(x.css);\n@import 'y.css';", ["1:import", "2:import"]],
    ["@imports is another word", "@imports x;", []],
    ["URL( with a quoted address starting with //", 'a { b: URL( "//x") }', ["1:remote-url"]],
    ["https and http addresses", "a { b: url(https://x/y.png) }\nc { d: url('HTTP://x') }", ["1:remote-url", "2:remote-url"]],
    ["a data address and a relative file are fine", "a { b: url(data:image/png;base64,AAAA) }\nc { d: url('img/x.png') }", []],
    ["an unquoted address is no string", "a { b: url(data:image/svg+xml;utf8,<svg a='1'>) }", []],
    ["each kind once per line, sorted by line", "}}\n@import a; @import b;\na {", ["1:unmatched-close", "2:import", "3:unclosed-block"]],
    ["two kinds on one line", "} @import x;", ["1:unmatched-close", "1:import"]],
    ["CR LF counts one line", "a {}\r\n}", ["2:unmatched-close"]],
  ])("%s", (_, text, expected) => {
    expect(issues(text)).toEqual(expected);
  });

  it("measures UTF-8 bytes, not string length: the limit is 524,288 bytes", () => {
    expect(utf8Length("aé€😀")).toBe(1 + 2 + 3 + 4);
    const atLimit = "é".repeat(userCssByteLimit / 2);
    expect(atLimit.length).toBe(262_144);
    expect(checkUserCss(atLimit)).toMatchObject({ bytes: 524_288, tooLarge: false });
    expect(checkUserCss(`${atLimit}a`)).toMatchObject({ bytes: 524_289, tooLarge: true });
    // 524,288 ASCII characters are exactly the limit.
    expect(checkUserCss("a".repeat(userCssByteLimit)).tooLarge).toBe(false);
  });
});
