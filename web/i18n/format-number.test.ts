import { describe, expect, it } from "vitest";

import { formatNumber } from "./format-number";
import { supportedLanguages } from "./languages";

// The format as built anew for each call, the reference the kept formats are held to.
const builtEachTime = (value: number, language: string, options?: Intl.NumberFormatOptions) => new Intl.NumberFormat(language, options).format(value);

describe("formatNumber", () => {
  const optionSets: (Intl.NumberFormatOptions | undefined)[] = [
    undefined,
    { signDisplay: "exceptZero", maximumFractionDigits: 1 },
    { maximumFractionDigits: 1 },
    { style: "unit", unit: "second", unitDisplay: "short", maximumFractionDigits: 0 },
    { style: "percent" },
  ];
  const values = [0, -0.04, 1.5, -3, 12, 1234.56, 98_765_432];

  it.each(supportedLanguages.flatMap((language) => optionSets.map((options) => [language, options] as const)))(
    "in %s with %j reads as a format built for the call, on the first call and on later ones",
    (language, options) => {
      for (let round = 0; round < 2; round++) {
        for (const value of values) expect(formatNumber(value, options, language)).toBe(builtEachTime(value, language, options));
      }
    },
  );

  it("keeps formats with different options apart", () => {
    expect(formatNumber(1.25, { maximumFractionDigits: 1 }, "en")).toBe(builtEachTime(1.25, "en", { maximumFractionDigits: 1 }));
    expect(formatNumber(1.25, { maximumFractionDigits: 2 }, "en")).toBe("1.25");
    expect(formatNumber(1.25, { maximumFractionDigits: 1, signDisplay: "always" }, "en")).toBe(builtEachTime(1.25, "en", { maximumFractionDigits: 1, signDisplay: "always" }));
    expect(formatNumber(1234, undefined, "pt-BR")).toBe(builtEachTime(1234, "pt-BR"));
  });
});
