// The compact players' window buttons: the next layout of the cycle, back to the full window,
// and close (the window's own close, so closing to the tray applies; a failure is ignored).
import { Maximize2, Repeat2, X } from "lucide-react";

import { useTranslator } from "../i18n/translate";
import { layoutModeStore, nextCompactLayout } from "../ipc/layout-mode-store";
import { windowApi } from "../ipc/window-api";
import { cn } from "../ui/cn";
import { IconButton } from "../ui/icon-button";
import type { LayoutMode } from "../ipc/generated/wire-types";

export function MiniWindowButtons({ layout, className }: { layout: LayoutMode; className?: string }) {
  const t = useTranslator();
  const setLayout = (mode: LayoutMode) => void layoutModeStore.getState().setLayout(mode);
  return (
    <div data-zuno="mini-window-buttons" data-no-drag="" className={cn("flex shrink-0 items-center", className)}>
      <IconButton size="sm" className="size-6" tooltipSide="bottom" label={t("components.mini_player_view.next_layout")} onClick={() => setLayout(nextCompactLayout(layout))}>
        <Repeat2 aria-hidden />
      </IconButton>
      <IconButton size="sm" className="size-6" tooltipSide="bottom" label={t("components.mini_player_view.restore_window")} onClick={() => setLayout("full")}>
        <Maximize2 aria-hidden />
      </IconButton>
      <IconButton
        size="sm"
        className="size-6 hover:bg-destructive hover:text-destructive-foreground"
        tooltipSide="bottom"
        label={t("components.app_shell.window_controls.close")}
        onClick={() => void windowApi.close()}
      >
        <X aria-hidden />
      </IconButton>
    </div>
  );
}
