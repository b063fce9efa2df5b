import { describe, expect, it } from "vitest";

import { isOpaqueColor } from "./covering-rules";

describe("isOpaqueColor", () => {
  it.each<[string, boolean]>([
    ["rgb(10, 20, 30)", true],
    ["rgba(10, 20, 30, 1)", true],
    ["rgba(10, 20, 30, 0.5)", false],
    ["rgba(0, 0, 0, 0)", false],
    ["rgb(10 20 30)", true],
    ["rgb(10 20 30 / 0.9)", false],
    ["rgb(10 20 30 / 100%)", true],
    ["rgb(10 20 30 / 40%)", false],
    ["oklch(0.5 0.1 120)", true],
    ["color(srgb 0.1 0.2 0.3 / 0.25)", false],
    ["transparent", false],
    ["", false],
    ["rgba(10, 20, 30, nonsense)", false],
  ])("%s: %s", (text, opaque) => {
    expect(isOpaqueColor(text)).toBe(opaque);
  });
});
