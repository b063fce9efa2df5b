// The title bar: the window buttons (left or right, only with the custom title bar and loaded
// settings), Back and Forward, the search button that opens the command palette, the mini
// player, side panel and Settings buttons. With the custom title bar a press on its empty part
// moves the window and a double click toggles maximize.
import { useNavigate } from "@tanstack/react-router";
import { PanelRightClose, PanelRightOpen, PictureInPicture2, Search, Settings } from "lucide-react";
import type { MouseEvent } from "react";

import { useTranslator } from "../../i18n/translate";
import { layoutModeStore } from "../../ipc/layout-mode-store";
import { windowApi } from "../../ipc/window-api";
import { commandPaletteStore } from "../../palette/palette-store";
import { ShortcutKeys } from "../../shortcuts/kbd";
import { IconButton } from "../../ui/icon-button";
import { HistoryButtons } from "./history-buttons";
import { useTitleBarSettings, type ShellLayout, type ShellLayoutSetter } from "./shell-layout";
import { isDragTarget } from "./title-bar-drag";
import { WindowControls } from "./window-controls";
import { useWindowMaximized } from "./window-maximized";

export interface TopBarProps {
  layout: ShellLayout;
  setLayout: ShellLayoutSetter;
}

export function TopBar({ layout, setLayout }: TopBarProps) {
  const t = useTranslator("components.app_shell.top_bar");
  const navigate = useNavigate();
  const { loaded, nativeTitleBar, windowControlsLeft } = useTitleBarSettings();
  const [maximized, toggleMaximize] = useWindowMaximized();
  const custom = !nativeTitleBar;
  const controls = custom && loaded ? <WindowControls maximized={maximized} onToggleMaximize={toggleMaximize} left={windowControlsLeft} /> : null;

  const onMouseDown = (event: MouseEvent<HTMLElement>) => {
    if (!custom || event.button !== 0 || !isDragTarget(event.target)) return;
    if (event.detail === 2) toggleMaximize();
    else void windowApi.startDrag();
  };

  return (
    <header
      data-zuno="top-bar"
      data-title-bar={custom ? "custom" : "native"}
      onMouseDown={onMouseDown}
      className="flex h-12 items-center gap-2 border-b border-border bg-background px-2"
    >
      {windowControlsLeft && controls}
      <HistoryButtons />
      <div className="flex min-w-0 flex-1 items-center justify-center self-stretch">
        <button
          type="button"
          data-zuno-part="search"
          onClick={() => commandPaletteStore.getState().setOpen(true)}
          className="flex h-8 w-full min-w-0 max-w-[28rem] items-center gap-2 rounded-md border border-border bg-muted/50 px-3 text-sm text-muted-foreground hover:bg-muted focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
        >
          <Search size={16} aria-hidden="true" className="shrink-0" />
          <span className="min-w-0 flex-1 truncate text-left">{t("search")}</span>
          <span aria-hidden="true" className="inline-flex shrink-0">
            <ShortcutKeys binding="Ctrl+K" />
          </span>
        </button>
      </div>
      <IconButton label={t("mini_player")} size="sm" tooltipSide="bottom" aria-keyshortcuts="Control+Shift+M" onClick={() => void layoutModeStore.getState().enterCompact()}>
        <PictureInPicture2 size={18} />
      </IconButton>
      <IconButton
        label={layout.rightPanelOpen ? t("hide_right_panel") : t("show_right_panel")}
        size="sm"
        tooltipSide="bottom"
        onClick={() => setLayout({ rightPanelOpen: !layout.rightPanelOpen })}
      >
        {layout.rightPanelOpen ? <PanelRightClose size={18} /> : <PanelRightOpen size={18} />}
      </IconButton>
      <IconButton label={t("settings")} size="sm" tooltipSide="bottom" onClick={() => void navigate({ to: "/settings" as never })}>
        <Settings size={18} />
      </IconButton>
      {!windowControlsLeft && controls}
    </header>
  );
}
