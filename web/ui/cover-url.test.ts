import { describe, expect, it } from "vitest";

import { coverTint, fnv1a32, placeholderLetter } from "./cover-tint";
import { coverUrl, coverUrlForPixels, pickCoverSize, zunoSchemeUrl } from "./cover-url";

// As the core's records carry it.
const hash = "0123456789abcdef0123456789abcdef.jpg";

describe("cover sizes", () => {
  it.each([
    [100, 2, 256, "200 device pixels need the 256 thumbnail"],
    [300, 2, 512, "600 device pixels are beyond every size: the largest"],
    [40, 0.5, 64, "a ratio under 1 counts as 1"],
    [600, 1, 512, "beyond 512 stays at 512"],
    [64, 1, 64, "a box of exactly a size takes that size"],
    [65, 1, 128, "one pixel over takes the next size"],
  ])("%d px at ratio %d gives %d (%s)", (pixels, ratio, size) => {
    expect(pickCoverSize(pixels, ratio)).toBe(size);
  });
});

describe("zuno addresses", () => {
  it.each([
    ["a sized cover", coverUrl(hash, 128), "zuno://localhost/cover/0123456789abcdef0123456789abcdef.jpg?s=128"],
    ["a cover without a size is the core's 512", coverUrl(hash), "zuno://localhost/cover/0123456789abcdef0123456789abcdef.jpg"],
    ["a cover for a box at a pixel ratio", coverUrlForPixels(hash, 100, 2), "zuno://localhost/cover/0123456789abcdef0123456789abcdef.jpg?s=256"],
    ["no hash gives no address", coverUrl(null, 64), ""],
    ["a background keeps its extension", zunoSchemeUrl("background", "0a1b2c3d-0000-4000-8000-00000000abcd.webp"), "zuno://localhost/background/0a1b2c3d-0000-4000-8000-00000000abcd.webp"],
    // An id is one path segment: a slash or query in it cannot reach another address.
    ["an id is encoded", zunoSchemeUrl("cover", "../x?s=1"), "zuno://localhost/cover/..%2Fx%3Fs%3D1"],
  ])("%s", (_why, url, expected) => {
    expect(url).toBe(expected);
  });
});

describe("the placeholder", () => {
  it("hashes with FNV-1a over UTF-16 code units", () => {
    // Reference values of the 32-bit FNV-1a.
    expect(fnv1a32("")).toBe(0x811c9dc5);
    expect(fnv1a32("a")).toBe(0xe40c292c);
    expect(fnv1a32("foobar")).toBe(0xbf9cf968);
  });

  it.each([
    ["Kind of Blue", "primary"],
    ["", "info"],
    ["Abbey Road", "success"],
    ["Thriller", "warning"],
    ["a", "destructive"],
    ["Blue", "accent"],
  ])("the name %j takes the %s tint", (name, tint) => {
    expect(coverTint(name)).toBe(tint);
  });

  it.each([
    ["  émile", "É", "an accented first letter in upper case, after trimming"],
    ["", "", "no name: the note instead"],
    ["   ", "", "a blank name is no name"],
    ["😀 smile", "😀", "a character beyond one code unit stays whole"],
  ])("%j shows %j (%s)", (name, letter) => {
    expect(placeholderLetter(name)).toBe(letter);
  });
});
