// The full window's frame: the title bar across the top, the sidebar, the current screen, the
// side panel, and the player bar along the bottom. The sidebar column is at most a quarter of
// the window's width and the panel's at most 30 %; a handle on the sidebar's end edge and one
// on the panel's start edge resize them.
import { useEffect, useRef, type CSSProperties, type ReactNode } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../../i18n/translate";
import { trackInspectorStore } from "../../library/track-inspector-store";
import { SafeModeBanner } from "../../theming/safe-mode-banner";
import { useLocalWidth } from "./local-width";
import { ResizeHandle } from "./resize-handle";
import { RightPanel } from "./right-panel";
import { CrashRecoveryDialog, UpdateBanner } from "../later-parts";
import { collapsedSidebarWidth, panelBounds, sidebarBounds, useShellLayout } from "./shell-layout";
import { markStart } from "../start-marks";
import { useShellShortcuts } from "./shell-shortcuts";
import { Sidebar } from "./sidebar";
import { TopBar } from "./top-bar";

/** Opens the panel on its info tab whenever a track is asked to be inspected. */
function useInspectorRequests(open: () => void): void {
  const requests = useStore(trackInspectorStore, (state) => state.requests);
  const seen = useRef(requests);
  useEffect(() => {
    if (requests === seen.current) return;
    seen.current = requests;
    open();
  }, [requests, open]);
}

export function AppShell({ children, playerBar }: { children: ReactNode; playerBar?: ReactNode }) {
  const t = useTranslator("components.app_shell");
  const [layout, setLayout] = useShellLayout();
  const sidebarWidth = useLocalWidth(layout.sidebarWidth);
  const panelWidth = useLocalWidth(layout.rightPanelWidth);
  useShellShortcuts(layout, setLayout);
  useEffect(() => markStart("shell"), []);
  useInspectorRequests(() => {
    setLayout({ rightPanelOpen: true, rightPanelTab: "info" });
  });

  // The columns as the grid's own property, not as custom properties for it: every element
  // inherits a custom property, so changing one (the panel opened, a width dragged) made WebKit
  // work out the style of the whole page again.
  const sidebarColumn = layout.sidebarCollapsed ? collapsedSidebarWidth : sidebarWidth.shown;
  const panelColumn = layout.rightPanelOpen ? panelWidth.shown : 0;
  const columns: CSSProperties = { gridTemplateColumns: `min(${sidebarColumn}px, 25vw) minmax(0, 1fr) min(${panelColumn}px, 30vw)` };

  return (
    <div
      data-zuno="app-shell"
      style={columns}
      className="grid h-full select-none grid-rows-[auto_minmax(0,1fr)_auto] overflow-hidden bg-background text-foreground"
    >
      <CrashRecoveryDialog />
      <div className="col-span-3">
        <SafeModeBanner />
        <TopBar layout={layout} setLayout={setLayout} />
      </div>
      <div data-zuno="sidebar-slot" className="relative min-h-0 min-w-0 border-e border-sidebar-border">
        <Sidebar layout={layout} setLayout={setLayout} />
        {!layout.sidebarCollapsed && (
          <ResizeHandle
            width={sidebarWidth.shown}
            bounds={sidebarBounds}
            edge="end"
            label={t("sidebar.resize")}
            onPreview={sidebarWidth.preview}
            onCommit={(width) => {
              if (setLayout({ sidebarWidth: width })) sidebarWidth.written(width);
              else sidebarWidth.preview(null);
            }}
          />
        )}
      </div>
      <main data-zuno="main" className="relative min-h-0 min-w-0 overflow-auto">
        <UpdateBanner />
        {children}
      </main>
      {layout.rightPanelOpen ? (
        <div data-zuno="right-panel-slot" className="relative min-h-0 min-w-0 border-s border-border">
          <RightPanel layout={layout} setLayout={setLayout} />
          <ResizeHandle
            width={panelWidth.shown}
            bounds={panelBounds}
            edge="start"
            label={t("right_panel.resize")}
            onPreview={panelWidth.preview}
            onCommit={(width) => {
              if (setLayout({ rightPanelWidth: width })) panelWidth.written(width);
              else panelWidth.preview(null);
            }}
          />
        </div>
      ) : (
        <div data-zuno="right-panel-slot" />
      )}
      <div className="col-span-3">{playerBar}</div>
    </div>
  );
}
