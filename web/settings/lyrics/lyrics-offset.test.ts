import { describe, expect, it } from "vitest";

import { lyricsOffsetMaxMs, lyricsOffsetMinMs, offsetSliderValue, offsetText } from "./lyrics-offset";

describe("the global lyrics timing", () => {
  it.each([
    [-5000, lyricsOffsetMinMs, "-5.00s", "-5,00 s"],
    [0, 0, "0.00s", "0,00 s"],
    [1250, 1250, "+1.25s", "+1,25 s"],
    [-50, -50, "-0.05s", "-0,05 s"],
    [9000, lyricsOffsetMaxMs, "+9.00s", "+9,00 s"],
  ])("stored %d ms: slider at %d, text %s / %s", (stored, slider, en, pt) => {
    expect(offsetSliderValue(stored)).toBe(slider);
    expect(offsetText(stored, "en")).toBe(en);
    expect(offsetText(stored, "pt-BR")).toBe(pt);
  });
});
