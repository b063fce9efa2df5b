// The shell's geometry from the `layout` settings group, each missing key at its fallback, and
// its setter: a change is merged into the group as cached and the whole group written, so
// nothing is written before the settings have loaded.
import { useCallback } from "react";

import { useChangeSettings, useSettingsGroupValue } from "../../ipc/settings-query";
import type { LayoutSettings } from "../../ipc/generated/wire-types";

export const panelTabs = ["queue", "lyrics", "info"] as const;
export type PanelTab = (typeof panelTabs)[number];

export const isPanelTab = (value: unknown): value is PanelTab => panelTabs.includes(value as PanelTab);

export interface ShellLayout {
  sidebarCollapsed: boolean;
  sidebarWidth: number;
  rightPanelOpen: boolean;
  rightPanelWidth: number;
  rightPanelTab: PanelTab;
  sidebarOrder: readonly string[];
  sidebarHidden: readonly string[];
}

export const shellLayoutFallbacks: ShellLayout = {
  sidebarCollapsed: false,
  sidebarWidth: 240,
  rightPanelOpen: true,
  rightPanelWidth: 340,
  rightPanelTab: "queue",
  sidebarOrder: [],
  sidebarHidden: [],
};

export const sidebarBounds = { min: 180, max: 360, reset: 240 };
export const panelBounds = { min: 260, max: 560, reset: 340 };
export const collapsedSidebarWidth = 64;

export function shellLayoutOf(group: Partial<LayoutSettings> | undefined): ShellLayout {
  const g = group ?? {};
  return {
    sidebarCollapsed: g.sidebarCollapsed ?? shellLayoutFallbacks.sidebarCollapsed,
    sidebarWidth: g.sidebarWidth ?? shellLayoutFallbacks.sidebarWidth,
    rightPanelOpen: g.rightPanelOpen ?? shellLayoutFallbacks.rightPanelOpen,
    rightPanelWidth: g.rightPanelWidth ?? shellLayoutFallbacks.rightPanelWidth,
    rightPanelTab: isPanelTab(g.rightPanelTab) ? g.rightPanelTab : shellLayoutFallbacks.rightPanelTab,
    sidebarOrder: g.sidebarOrder ?? shellLayoutFallbacks.sidebarOrder,
    sidebarHidden: g.sidebarHidden ?? shellLayoutFallbacks.sidebarHidden,
  };
}

/** What the tab toggle changes: closes the panel open on `tab`, else opens it there. */
export function panelTabToggle(layout: Pick<ShellLayout, "rightPanelOpen" | "rightPanelTab">, tab: PanelTab): Partial<LayoutSettings> {
  return layout.rightPanelOpen && layout.rightPanelTab === tab ? { rightPanelOpen: false } : { rightPanelOpen: true, rightPanelTab: tab };
}

export type ShellLayoutSetter = (change: Partial<LayoutSettings>) => boolean;

export function useShellLayout(): [ShellLayout, ShellLayoutSetter] {
  const layout = shellLayoutOf(useSettingsGroupValue("layout"));
  const change = useChangeSettings();
  const setLayout = useCallback<ShellLayoutSetter>((next) => change("layout", next), [change]);
  return [layout, setLayout];
}

/** The title bar settings of the `general` group, and whether the settings have loaded. */
export function useTitleBarSettings() {
  const general = useSettingsGroupValue("general");
  return {
    loaded: general !== undefined,
    nativeTitleBar: general?.nativeTitleBar ?? false,
    windowControlsLeft: general?.windowControlsLeft ?? false,
  };
}
