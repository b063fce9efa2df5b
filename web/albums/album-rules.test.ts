import { describe, expect, it } from "vitest";

import { qualityBadge } from "./album-rules";

const page = (over: Partial<Parameters<typeof qualityBadge>[0]>) => ({ hiRes: false, lossless: false, maxBitDepth: null, maxSampleRateHz: null, ...over });

describe("the album's quality badge", () => {
  it.each<[string, Parameters<typeof qualityBadge>[0], ReturnType<typeof qualityBadge>]>([
    ["24 bits at 96 kHz", page({ hiRes: true, lossless: true, maxBitDepth: 24, maxSampleRateHz: 96_000 }), { kind: "hiRes", bits: 24, khz: "96" }],
    ["CD quality where neither is known", page({ hiRes: true, lossless: true }), { kind: "hiRes", bits: 16, khz: "44.1" }],
    ["88.2 kHz with one decimal", page({ hiRes: true, maxBitDepth: 24, maxSampleRateHz: 88_200 }), { kind: "hiRes", bits: 24, khz: "88.2" }],
    ["a rate rounded to one decimal", page({ hiRes: true, maxBitDepth: 32, maxSampleRateHz: 352_799 }), { kind: "hiRes", bits: 32, khz: "352.8" }],
    ["lossless at CD quality", page({ lossless: true, maxBitDepth: 16, maxSampleRateHz: 44_100 }), { kind: "lossless" }],
    ["neither", page({ maxBitDepth: 16, maxSampleRateHz: 44_100 }), null],
  ])("%s", (_why, answer, badge) => {
    expect(qualityBadge(answer)).toEqual(badge);
  });
});
