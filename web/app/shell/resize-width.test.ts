import { describe, expect, it } from "vitest";

import { dragWidth, keyWidth, resizeSign } from "./resize-width";

const sidebar = { min: 180, max: 360, reset: 240 };

describe("the handle's sign", () => {
  const rows: ["start" | "end", boolean, 1 | -1, string][] = [
    ["end", false, 1, "the sidebar's end edge, left to right: moving right widens"],
    ["start", false, -1, "the panel's start edge, left to right: moving right narrows"],
    ["end", true, -1, "right to left, the sidebar's end edge is on its left"],
    ["start", true, 1, "right to left, the panel's start edge is on its right"],
  ];
  it.each(rows)("%s edge, rtl %s gives %i: %s", (edge, rtl, sign) => {
    expect(resizeSign(edge, rtl)).toBe(sign);
  });
});

describe("a drag", () => {
  const rows: [string, number, number, 1 | -1, number][] = [
    ["follows the pointer from the start width", 240, 30, 1, 270],
    ["the other sign narrows", 240, 30, -1, 210],
    ["rounds a fractional pointer", 240, 10.6, 1, 251],
    ["stops at the maximum", 240, 500, 1, 360],
    ["a stored width outside the bounds is clamped at the first move", 500, 0, 1, 360],
  ];
  it.each(rows)("%s", (_why, start, moved, sign, expected) => {
    expect(dragWidth(start, 100, 100 + moved, sign, sidebar)).toBe(expected);
  });
});

describe("keys", () => {
  const rows: [string, number, string, boolean, 1 | -1, number | undefined][] = [
    ["Enter resets", 300, "Enter", false, 1, 240],
    ["Home is the minimum", 300, "Home", false, 1, 180],
    ["End is the maximum", 300, "End", false, 1, 360],
    ["ArrowRight moves 16 px", 240, "ArrowRight", false, 1, 256],
    ["Shift+ArrowRight moves 64 px", 240, "ArrowRight", true, 1, 304],
    ["ArrowLeft with the other sign widens", 240, "ArrowLeft", false, -1, 256],
    ["a stored 500 is clamped by the first key", 500, "ArrowLeft", false, 1, 360],
    ["a step below the minimum stops there", 190, "ArrowLeft", true, 1, 180],
    ["other keys are left alone", 240, "ArrowUp", false, 1, undefined],
  ];
  it.each(rows)("%s", (_why, width, key, shiftKey, sign, expected) => {
    expect(keyWidth(width, { key, shiftKey }, sign, sidebar)).toBe(expected);
  });
});
