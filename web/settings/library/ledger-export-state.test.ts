import { describe, expect, it } from "vitest";

import { canExportLedger } from "./ledger-export-state";

describe("the ledger's export buttons", () => {
  it.each([
    ["disabled before the counts have loaded", undefined, false, false],
    ["disabled while the ledger is empty", { total: 0 }, false, false],
    ["disabled while an export runs", { total: 12 }, true, false],
    ["disabled while an export runs on an empty ledger", { total: 0 }, true, false],
    ["usable with entries and nothing running", { total: 12 }, false, true],
    ["usable with a single entry", { total: 1 }, false, true],
  ])("%s", (_why, info, running, usable) => {
    expect(canExportLedger(info, running)).toBe(usable);
  });
});
