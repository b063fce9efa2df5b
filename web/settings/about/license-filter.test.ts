// The licence list's rules: the summary's order, the filter's matching and the 100 rows drawn.
import { describe, expect, it } from "vitest";
import type { LicenseEntry } from "virtual:zuno-license-list";

import { filterLicenses, licenseSummary, matchLine } from "./license-filter";

const entry = (name: string, license: string): LicenseEntry => ({ kind: "package", name, version: "1.0.0", license });

describe("the summary", () => {
  it("sorts by count, most first, then by expression in the locale's order", () => {
    const list = [entry("a", "MIT"), entry("b", "ISC"), entry("c", "MIT"), entry("d", "apache-2.0"), entry("e", "BSD-3-Clause"), entry("f", "ISC"), entry("g", "MIT")];
    // A byte order would put "BSD-3-Clause" before "apache-2.0".
    expect(licenseSummary(list, new Intl.Collator("en"))).toEqual([
      { license: "MIT", count: 3 },
      { license: "ISC", count: 2 },
      { license: "apache-2.0", count: 1 },
      { license: "BSD-3-Clause", count: 1 },
    ]);
  });
});

describe("the filter", () => {
  const list = [entry("react", "MIT"), entry("gtk+-3.0", "LGPL-2.1-or-later"), entry("taglib", "LGPL-2.1-only OR MPL-1.1"), entry("zustand", "MIT")];

  it.each<[string, string, string[]]>([
    ["blank: every row, no count", "  ", ["react", "gtk+-3.0", "taglib", "zustand"]],
    ["by name", "reac", ["react"]],
    ["by licence, any case, trimmed", "  lgpl ", ["gtk+-3.0", "taglib"]],
    ["upper case typed", "MPL", ["taglib"]],
    ["nothing", "gpl-3", []],
  ])("%s", (_, filter, names) => {
    expect(filterLicenses(list, filter).rows.map(({ name }) => name)).toEqual(names);
  });

  it("draws 100 of 250 matches and says so", () => {
    const many = Array.from({ length: 300 }, (_, i) => entry(`pkg-${i}`, i < 250 ? "MIT" : "ISC"));
    const matches = filterLicenses(many, "mit");
    expect(matches.count).toBe(250);
    expect(matches.rows).toHaveLength(100);
    expect(matchLine(matches.count)).toEqual({ key: "too_many", values: { shown: 100, count: 250 } });
  });

  it.each<[number | undefined, ReturnType<typeof matchLine>]>([
    [undefined, null],
    [0, { key: "no_match" }],
    [1, { key: "match_count", values: { count: 1 } }],
    [100, { key: "match_count", values: { count: 100 } }],
    [101, { key: "too_many", values: { shown: 100, count: 101 } }],
  ])("a count of %s gives its line", (count, line) => {
    expect(matchLine(count)).toEqual(line);
  });
});
