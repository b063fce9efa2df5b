import { describe, expect, it } from "vitest";

import { computePlacement, pointBox, type PlacementInput } from "./floating-position";

const popup = { width: 200, height: 300 };

describe("floating placement", () => {
  const rows: { why: string; input: PlacementInput; expected: { x: number; y: number; side: string } }[] = [
    {
      why: "below overflows by 212 px while above has 368 px: it opens above",
      input: { anchor: { left: 100, top: 680, width: 80, height: 20 }, floating: popup, viewport: { width: 1000, height: 800 } },
      expected: { x: 100, y: 376, side: "top" },
    },
    {
      why: "neither side has room: the flipped popup is clamped 8 px from the top edge",
      input: { anchor: { left: 100, top: 150, width: 80, height: 150 }, floating: popup, viewport: { width: 1000, height: 400 } },
      expected: { x: 100, y: 8, side: "top" },
    },
    {
      why: "with room below it stays where it was asked",
      input: { anchor: { left: 100, top: 100, width: 80, height: 20 }, floating: popup, viewport: { width: 1000, height: 800 } },
      expected: { x: 100, y: 124, side: "bottom" },
    },
    {
      why: "align center centres the popup on the anchor",
      input: { anchor: { left: 300, top: 100, width: 100, height: 20 }, floating: popup, viewport: { width: 1000, height: 800 }, align: "center" },
      expected: { x: 250, y: 124, side: "bottom" },
    },
    {
      why: "align end lines up the ending edges",
      input: { anchor: { left: 300, top: 100, width: 100, height: 20 }, floating: popup, viewport: { width: 1000, height: 800 }, align: "end" },
      expected: { x: 200, y: 124, side: "bottom" },
    },
    {
      why: "align start past the right edge is clamped 8 px inside",
      input: { anchor: { left: 900, top: 100, width: 50, height: 20 }, floating: popup, viewport: { width: 1000, height: 800 } },
      expected: { x: 792, y: 124, side: "bottom" },
    },
    {
      why: "a popup larger than the viewport takes the lower bound",
      input: { anchor: { left: 10, top: 10, width: 10, height: 10 }, floating: { width: 1200, height: 900 }, viewport: { width: 1000, height: 800 } },
      expected: { x: 8, y: 8, side: "bottom" },
    },
    {
      why: "a point is a box of size 0; right side with the default offset",
      input: { anchor: pointBox(400, 200), floating: popup, viewport: { width: 1000, height: 800 }, side: "right" },
      expected: { x: 404, y: 200, side: "right" },
    },
    {
      why: "a point near the right edge flips to the left",
      input: { anchor: pointBox(900, 200), floating: popup, viewport: { width: 1000, height: 800 }, side: "right" },
      expected: { x: 696, y: 200, side: "left" },
    },
    {
      why: "fractions are rounded",
      input: { anchor: { left: 300.4, top: 100.2, width: 101, height: 20 }, floating: popup, viewport: { width: 1000, height: 800 }, align: "center" },
      expected: { x: 251, y: 124, side: "bottom" },
    },
  ];
  it.each(rows)("$why", ({ input, expected }) => {
    expect(computePlacement(input)).toEqual(expected);
  });
});
