import { describe, expect, it } from "vitest";

import { panelTabToggle, shellLayoutOf, type PanelTab } from "./shell-layout";

describe("the side panel's tab toggle", () => {
  const rows: [string, boolean, PanelTab, PanelTab, object][] = [
    ["open on that tab: closes", true, "info", "info", { rightPanelOpen: false }],
    ["open on another tab: switches", true, "queue", "info", { rightPanelOpen: true, rightPanelTab: "info" }],
    ["closed on that tab: opens on it", false, "info", "info", { rightPanelOpen: true, rightPanelTab: "info" }],
  ];
  it.each(rows)("%s", (_why, open, shown, asked, expected) => {
    expect(panelTabToggle({ rightPanelOpen: open, rightPanelTab: shown }, asked)).toEqual(expected);
  });
});

describe("the shell's geometry from the layout group", () => {
  it("takes every missing key's fallback, and no tab as the queue", () => {
    expect(shellLayoutOf(undefined)).toMatchObject({ sidebarCollapsed: false, sidebarWidth: 240, rightPanelOpen: true, rightPanelWidth: 340, rightPanelTab: "queue" });
    expect(shellLayoutOf({ sidebarWidth: 500 })).toMatchObject({ sidebarWidth: 500, rightPanelTab: "queue" });
  });
});
