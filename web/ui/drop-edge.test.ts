import { describe, expect, it } from "vitest";

import { dropRatio, pickDropEdge, type DropEdge } from "./drop-edge";

const ratios = [0.24, 0.25, 0.5, 0.75, 0.76];

describe("pickDropEdge", () => {
  it.each<[string, DropEdge[], DropEdge[]]>([
    ["before, into and after: quarters at each end", ["before", "into", "after"], ["before", "into", "into", "into", "after"]],
    ["the three in another order", ["after", "into", "before"], ["before", "into", "into", "into", "after"]],
    ["before and after: the halves", ["before", "after"], ["before", "before", "after", "after", "after"]],
    ["into alone", ["into"], ["into", "into", "into", "into", "into"]],
    ["before and into: the first listed edge", ["before", "into"], ["before", "before", "before", "before", "before"]],
    ["none offered", [], ["into", "into", "into", "into", "into"]],
  ])("%s", (_reason, edges, expected) => {
    expect(ratios.map((ratio) => pickDropEdge(ratio, edges))).toEqual(expected);
  });
});

describe("dropRatio", () => {
  const box = { top: 100, height: 40 };
  it.each<[string, Parameters<typeof dropRatio>, number]>([
    ["the pointer's place over the box", [{ x: 0, y: 110 }, box, 0.9], 0.25],
    ["a pointer above the box clamps to 0", [{ x: 0, y: 50 }, box, 0.9], 0],
    ["a pointer below the box clamps to 1", [{ x: 0, y: 500 }, box, 0.9], 1],
    ["a box without height", [{ x: 0, y: 100 }, { top: 100, height: 0 }, 0.9], 0.5],
    ["no pointer: the keyboard's ratio", [null, box, 0.9], 0.9],
    ["no box", [{ x: 0, y: 110 }, null, 0.9], 0.5],
  ])("%s", (_reason, args, expected) => {
    expect(dropRatio(...args)).toBe(expected);
  });
});
