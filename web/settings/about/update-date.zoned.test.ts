// A release date of four, two and two digits is a calendar day where the user is, in every zone
// (a parse as UTC would show the day before west of Greenwich); anything else is shown as it came.
import { expect, it } from "vitest";

import { readReleaseDate } from "./update-state";

it("reads 2025-03-04 as the 4th of March, local", () => {
  const date = readReleaseDate("2025-03-04");
  expect(date).toBeInstanceOf(Date);
  const local = date as Date;
  expect([local.getFullYear(), local.getMonth(), local.getDate(), local.getHours()]).toEqual([2025, 2, 4, 0]);
});

it.each(["March 4th", "2025-3-4", "2025-03-04T10:00:00Z", "2025-02-30", " 2025-03-04", ""])("shows %j as it comes", (text) => {
  expect(readReleaseDate(text)).toBe(text);
});
