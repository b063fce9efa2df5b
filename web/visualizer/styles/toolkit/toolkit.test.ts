import { describe, expect, it } from "vitest";

import { BandShaper } from "./band-shaper";
import { lerp } from "./lerp";
import { PeakCaps } from "./peak-caps";
import { PresenceFader } from "./presence-fader";
import { resample } from "./resample";
import { settle } from "./settle";

const round = (values: ArrayLike<number>, count = values.length) => Array.from({ length: count }, (_, i) => Number((values[i] as number).toFixed(4)));

describe("resample", () => {
  it.each<[string, number[], number, boolean, number[]]>([
    ["down: each slot is the mean of its share", [0, 1, 2, 3, 4, 5], 3, true, [0.5, 2.5, 4.5]],
    ["down unevenly: the shares are cut by floor", [0, 1, 2, 3, 4], 3, true, [0, 1.5, 3.5]],
    ["down to more slots than whole shares: every slot takes at least one value", [0, 1, 2, 3], 3, true, [0, 1, 2.5]],
    ["up: interpolated at the slot centres, clamped at the ends", [0, 1], 4, true, [0, 0.25, 0.75, 1]],
    ["the same length copies", [0.1, 0.2], 2, true, [0.1, 0.2]],
    ["not playing rests at 0.03", [1, 1, 1], 2, false, [0.03, 0.03]],
    ["an empty source gives zeros", [], 3, true, [0, 0, 0]],
  ])("%s", (_name, source, count, active, expected) => {
    const target = new Float32Array(8).fill(9);
    resample(source, count, target, active);
    expect(round(target, count)).toEqual(expected);
    expect(target[count]).toBe(9);
  });
});

describe("settle", () => {
  it("moves by the time constant and snaps within 0.002", () => {
    const values = Float32Array.of(1, 0.0315, 0.03);
    expect(settle(values, 3, 0.03, 0.05, 0.12)).toBe(false);
    const k = 1 - Math.exp(-0.05 / 0.12);
    expect(values[0]).toBeCloseTo(1 + (0.03 - 1) * k, 6);
    expect(values[1]).toBe(Math.fround(0.03));
    let steps = 0;
    while (!settle(values, 3, 0.03, 0.05, 0.12)) steps += 1;
    expect(steps).toBeLessThan(40);
    expect(round(values)).toEqual([0.03, 0.03, 0.03]);
  });

  it("jumps with a time constant of 0 and clamps dt to 0.1", () => {
    const values = Float32Array.of(1);
    expect(settle(values, 1, 0, 0.016, 0)).toBe(true);
    const slow = Float32Array.of(1);
    settle(slow, 1, 0, 5, 1);
    expect(slow[0]).toBeCloseTo(Math.exp(-0.1), 6);
  });
});

describe("peak caps", () => {
  it("hold for 0.35 s, then fall faster and faster onto their bar and land", () => {
    const caps = new PeakCaps(2);
    expect(caps.update([0.8, 0.2], 2, 0.016)).toBe(true);
    const bars = [0.1, 0.2];
    for (let t = 0; t < 0.34; t += 0.05) {
      caps.update(bars, 2, 0.05);
      expect(caps.level[0]).toBeCloseTo(0.8, 6);
    }
    const falls: number[] = [];
    let level = caps.level[0] as number;
    let landed = false;
    for (let i = 0; i < 60 && !landed; i++) {
      landed = caps.update(bars, 2, 0.05);
      falls.push(level - (caps.level[0] as number));
      level = caps.level[0] as number;
    }
    expect(landed).toBe(true);
    expect(caps.level[0]).toBeCloseTo(0.1, 6);
    // Gravity: each step falls further than the one before, until the landing.
    const falling = falls.slice(1, -1);
    for (let i = 1; i < falling.length; i++) expect(falling[i]).toBeGreaterThan(falling[i - 1] as number);
    // A higher bar lifts the cap again at once.
    caps.update([0.5, 0.2], 2, 0.05);
    expect(caps.level[0]).toBeCloseTo(0.5, 6);
  });
});

describe("the band shaper", () => {
  it("starts again from the current values when the mean jumps by more than 0.2", () => {
    const shaper = new BandShaper(4);
    const quiet = [0.1, 0.1, 0.1, 0.1];
    for (let i = 0; i < 30; i++) shaper.shape(quiet, 0.05, true);
    expect(shaper.primed).toBe(true);
    // A jump of 0.15: the averages lag behind, so the change stands out.
    shaper.shape([0.25, 0.25, 0.25, 0.25], 0.05, true);
    expect(shaper.average[0]).toBeLessThan(0.2);
    expect(shaper.output[0]).toBeGreaterThan(0.5);

    const again = new BandShaper(4);
    for (let i = 0; i < 30; i++) again.shape(quiet, 0.05, true);
    again.shape([0.9, 0.9, 0.9, 0.9], 0.05, true);
    // Unprimed: the averages start at the new values, so the output is the level's alone.
    expect(again.average[0]).toBeCloseTo(0.9, 2);
    expect(again.output[0]).toBeLessThan(0.6);
  });

  it("rests at zero when not playing and gives the bass, middle and treble means", () => {
    const shaper = new BandShaper();
    const bands = Array.from({ length: 48 }, (_, i) => (i < 6 ? 0.9 : i < 24 ? 0.5 : 0.2));
    shaper.shape(bands, 0.016, true);
    expect(shaper.bass).toBeGreaterThan(shaper.mid);
    expect(shaper.mid).toBeGreaterThan(shaper.treble);
    shaper.shape(bands, 0.016, false);
    expect({ bass: shaper.bass, mid: shaper.mid, treble: shaper.treble, ceiling: shaper.ceiling, primed: shaper.primed }).toEqual({ bass: 0, mid: 0, treble: 0, ceiling: 0.7, primed: false });
    expect(Math.max(...shaper.output)).toBe(0);
  });
});

describe("the presence fader and lerp", () => {
  it("jumps on the first call and under reduced motion, eases otherwise, and settles at 0 and 1", () => {
    const fader = new PresenceFader();
    expect(fader.update(true, 0.016, false)).toBe(1);
    expect(fader.update(false, 0.05, false)).toBeCloseTo(Math.exp(-0.05 / 0.22), 6);
    expect(fader.settled).toBe(false);
    for (let i = 0; i < 40; i++) fader.update(false, 0.05, false);
    expect(fader.value).toBe(0);
    expect(fader.settled).toBe(true);
    expect(fader.update(true, 0.016, true)).toBe(1);
    expect(lerp(0.3, 0.92, 0.5)).toBeCloseTo(0.61, 9);
  });
});
