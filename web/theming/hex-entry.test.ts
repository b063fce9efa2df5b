import { describe, expect, it } from "vitest";

import { pickedColor, pickerStart, typedColor } from "./hex-entry";

describe("typing into a colour field", () => {
  it.each<[string, string, string | null]>([
    ["#ABC", "#ABC", "#abc"],
    ["#ab", "#ab", null],
    ["ABC", "#ABC", "#abc"],
    ["  ##1A2B3C ", "#1A2B3C", "#1a2b3c"],
    ["#1a2b3c80", "#1a2b3c80", "#1a2b3c80"],
    ["#12345", "#12345", null],
    ["#ggg", "#ggg", null],
    ["", "#", null],
  ])("%j shows %j and writes %j", (input, text, value) => {
    expect(typedColor(input)).toEqual({ text, value });
  });

  it("writes only the valid steps of #1a2b3c typed one key at a time", () => {
    const written = [..."#1A2B3C"].map((_, i, all) => typedColor(all.slice(0, i + 1).join("")).value).filter((v) => v !== null);
    expect(written).toEqual(["#1a2", "#1a2b", "#1a2b3c"]);
  });
});

describe("the system picker", () => {
  it.each<[string, string, string, string]>([
    ["an alpha of 80 is kept", "#11223380", "#AABBCC", "#aabbcc80"],
    ["an opaque colour stays six digits", "#112233ff", "#aabbcc", "#aabbcc"],
    ["a short colour with alpha", "#1238", "#aabbcc", "#aabbcc88"],
    ["a stored colour that does not parse", "oops", "#aabbcc", "#aabbcc"],
  ])("%s", (_, stored, picked, written) => {
    expect(pickedColor(picked, stored)).toBe(written);
  });

  it.each<[string, string]>([
    ["#11223380", "#112233"],
    ["#abc", "#aabbcc"],
    ["nope", "#000000"],
  ])("starts from %j as %j", (stored, start) => {
    expect(pickerStart(stored)).toBe(start);
  });
});
