import { describe, expect, it } from "vitest";

import { decadesOf, yearSelection } from "./year-rules";
import type { YearRowDto } from "../ipc/generated/wire-types";

const year = (value: number, trackCount = 1): YearRowDto => ({ year: value, trackCount, albumCount: 1, durationMs: 1000 });

describe("decades", () => {
  it("come from the years, newest first, with their years newest first and their counts summed", () => {
    const decades = decadesOf([year(1999, 2), year(1990, 3), year(2005, 4)]);
    expect(decades.map((decade) => [decade.start, decade.trackCount, decade.years.map((row) => row.year)])).toEqual([
      [2000, 4, [2005]],
      [1990, 5, [1999, 1990]],
    ]);
  });
});

describe("the selection", () => {
  const decades = decadesOf([year(1999), year(1990), year(1995), year(2005)]);
  it.each([
    ["nothing chosen: the newest decade", {}, [2000, null, 2000, 2009]],
    ["a decade", { decade: 1990 }, [1990, null, 1990, 1999]],
    ["a year of the decade", { decade: 1990, year: 1995 }, [1990, 1995, 1995, 1995]],
    ["a year outside the decade is ignored", { decade: 1990, year: 2005 }, [1990, null, 1990, 1999]],
    ["a decade without years gives the newest", { decade: 1980 }, [2000, null, 2000, 2009]],
  ])("%s", (_name, search, [start, chosen, min, max]) => {
    const selection = yearSelection(decades, search);
    expect([selection?.decade.start, selection?.year, selection?.yearMin, selection?.yearMax]).toEqual([start, chosen, min, max]);
  });

  it("is none without years", () => {
    expect(yearSelection([], { decade: 1990 })).toBeNull();
  });
});
