import { describe, expect, it } from "vitest";

import type { Point } from "./drop-edge";
import { nextTargetCentre, type VerticalKey } from "./keyboard-target-step";

const from: Point = { x: 100, y: 100 };

describe("Up and Down between target centres", () => {
  it.each<[string, VerticalKey, Point[], Point | null]>([
    ["Down takes the next centre below", "ArrowDown", [{ x: 0, y: 300 }, { x: 0, y: 200 }], { x: 0, y: 200 }],
    ["Down skips a centre at the same height but to the left", "ArrowDown", [{ x: 50, y: 100 }, { x: 0, y: 200 }], { x: 0, y: 200 }],
    ["Down takes a centre at the same height to the right", "ArrowDown", [{ x: 150, y: 100 }, { x: 0, y: 200 }], { x: 150, y: 100 }],
    ["Down ignores the dragged centre itself", "ArrowDown", [{ x: 100, y: 100 }], null],
    ["Down with nothing below stays", "ArrowDown", [{ x: 0, y: 50 }], null],
    ["Up scans from the end: the nearest centre above", "ArrowUp", [{ x: 0, y: 10 }, { x: 0, y: 60 }, { x: 0, y: 300 }], { x: 0, y: 60 }],
    ["Up takes a centre at the same height to the left before one above", "ArrowUp", [{ x: 0, y: 10 }, { x: 40, y: 100 }], { x: 40, y: 100 }],
    ["Up skips a centre at the same height to the right", "ArrowUp", [{ x: 0, y: 10 }, { x: 150, y: 100 }], { x: 0, y: 10 }],
    ["Up with nothing above stays", "ArrowUp", [{ x: 0, y: 200 }], null],
    ["no targets at all", "ArrowDown", [], null],
  ])("%s", (_reason, key, centres, expected) => {
    expect(nextTargetCentre(key, centres, from)).toEqual(expected);
  });
});
