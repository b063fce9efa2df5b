import { describe, expect, it } from "vitest";

import { radiusLabelValue, radiusStep, radiusToSlider, sliderToRadius } from "./radius";

describe("the corner slider", () => {
  it.each<[string | undefined, number]>([
    ["0.5rem", 0.5],
    ["8px", 0.5],
    ["3rem", 1.5],
    ["0.75em", 0.75],
    ["-1rem", 0],
    ["rem", 0.5],
    ["", 0.5],
    [undefined, 0.5],
    [".25rem", 0.25],
  ])("reads %j as %d", (radius, value) => {
    expect(radiusToSlider(radius)).toBe(value);
  });

  it("writes one step up from 0.5 as 0.625rem, and labels with up to three decimals", () => {
    expect(sliderToRadius(radiusToSlider("8px") + radiusStep)).toBe("0.625rem");
    expect(sliderToRadius(0)).toBe("0rem");
    expect(radiusLabelValue(0.125)).toBe("0.125");
    expect(radiusLabelValue(1)).toBe("1");
  });
});
