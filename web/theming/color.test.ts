import { describe, expect, it } from "vitest";

import { contrastRatio, isHexColor, parseHexColor } from "./color";

describe("hex colours", () => {
  it.each([
    ["#abc", { r: 0xaa, g: 0xbb, b: 0xcc, a: 255 }],
    ["#abcd", { r: 0xaa, g: 0xbb, b: 0xcc, a: 0xdd }],
    ["#A1B2C3", { r: 0xa1, g: 0xb2, b: 0xc3, a: 255 }],
    ["#a1b2c380", { r: 0xa1, g: 0xb2, b: 0xc3, a: 0x80 }],
  ])("%s parses to its channels", (text, rgba) => {
    expect(isHexColor(text)).toBe(true);
    expect(parseHexColor(text)).toEqual(rgba);
  });

  it.each(["#ab", "#abcde", "#1234567", "abc", "#ggg", "#abc;", " #abc", "red"])("%s is no colour", (text) => {
    expect(isHexColor(text)).toBe(false);
    expect(parseHexColor(text)).toBeNull();
  });
});

describe("contrast ratio", () => {
  it.each<[string, string, number]>([
    // The extremes and a known mid grey.
    ["#000000", "#ffffff", 21],
    ["#ffffff", "#ffffff", 1],
    ["#777777", "#ffffff", 4.478],
    // Order does not matter.
    ["#ffffff", "#777777", 4.478],
    // Black at alpha 0x80 over white composites to 127 per channel.
    ["#00000080", "#ffffff", 4.004],
    // The background's own alpha is ignored.
    ["#000000", "#ffffff00", 21],
  ])("%s on %s is %f", (fg, bg, ratio) => {
    expect(contrastRatio(fg, bg)).toBeCloseTo(ratio, 2);
  });

  it("gives nothing when either colour does not parse", () => {
    expect(contrastRatio("#12345", "#ffffff")).toBeNull();
    expect(contrastRatio("#ffffff", "white")).toBeNull();
  });
});
