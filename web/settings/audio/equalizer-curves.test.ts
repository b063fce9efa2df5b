import { describe, expect, it } from "vitest";

import { curveSave, editBand, presetCurve, slotCurve, targetSlot, type EqualizerPreset } from "./equalizer-curves";

const flat = () => [0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
const curve = (first: number) => [first, 0, 0, 0, 0, 0, 0, 0, 0, 0];
const allFlat = [flat(), flat(), flat()];

describe("moving a band", () => {
  it("of bassBoost with every slot free: 31 Hz to +8 saves custom1 as the boosted curve and turns the equaliser on", () => {
    const edit = editBand("bassBoost", allFlat, undefined, 0, 8);
    expect(edit).toEqual({ slot: "custom1", curve: [8, 5, 4, 2, 0, 0, 0, 0, 0, 0] });
    expect(curveSave(allFlat, edit!)).toEqual({
      eqPreset: "custom1",
      eqCustom: [[8, 5, 4, 2, 0, 0, 0, 0, 0, 0], flat(), flat()],
      eqEnabled: true,
    });
  });

  it.each<[string, EqualizerPreset, number[][], string | null]>([
    ["custom2 shown edits custom2 though custom1 is free", "custom2", [flat(), curve(3), flat()], "custom2"],
    ["a built-in preset takes the first free slot", "vocal", [curve(1), flat(), flat()], "custom2"],
    ["the last free slot", "loudness", [curve(1), curve(2), flat()], "custom3"],
    ["a full set refuses a built-in preset", "flat", [curve(1), curve(2), curve(3)], null],
    ["a full set still edits the shown slot", "custom3", [curve(1), curve(2), curve(3)], "custom3"],
    ["a stored slot with missing values counts them as 0", "trebleBoost", [[0, 0], flat(), flat()], "custom1"],
  ])("%s", (_why, shown, custom, slot) => {
    expect(targetSlot(shown, custom)).toBe(slot);
  });

  it("edits the curve being dragged, not the stored one, and replaces only the target slot", () => {
    const custom = [curve(1), curve(2), flat()];
    const edit = editBand("custom2", custom, [2, 1, 0, 0, 0, 0, 0, 0, 0, 0], 1, 4.5);
    expect(edit).toEqual({ slot: "custom2", curve: [2, 4.5, 0, 0, 0, 0, 0, 0, 0, 0] });
    expect(curveSave(custom, edit!)?.eqCustom).toEqual([curve(1), [2, 4.5, 0, 0, 0, 0, 0, 0, 0, 0], flat()]);
  });

  it("never saves a curve without exactly ten values", () => {
    expect(curveSave(allFlat, { slot: "custom1", curve: [1, 2, 3] })).toBeNull();
    expect(curveSave(allFlat, { slot: "custom1", curve: [...flat(), 1] })).toBeNull();
    expect(curveSave(allFlat, { slot: "custom1", curve: [Number.NaN, 0, 0, 0, 0, 0, 0, 0, 0, 0] })).toBeNull();
  });
});

describe("the shown curve", () => {
  it.each<[EqualizerPreset, number[]]>([
    ["flat", flat()],
    ["bassBoost", [6, 5, 4, 2, 0, 0, 0, 0, 0, 0]],
    ["trebleBoost", [0, 0, 0, 0, 0, 0, 2, 4, 5, 6]],
    ["vocal", [-2, -2, -1, 1, 3, 3, 3, 1, 0, -1]],
    ["loudness", [5, 4, 2, 0, -1, -1, 0, 2, 4, 5]],
    ["custom2", [0, -1.5, 0, 0, 0, 0, 0, 0, 0, 0]],
  ])("%s reads %j", (preset, expected) => {
    expect(presetCurve(preset, [flat(), [0, -1.5], flat()])).toEqual(expected);
  });

  it("reads a missing eqCustom as three flat slots", () => {
    expect(slotCurve(undefined, "custom3")).toEqual(flat());
    expect(targetSlot("vocal", undefined)).toBe("custom1");
  });
});
