// The now-playing view's top bar: the four layout buttons on the left, fullscreen and close on
// the right.
import { AudioLines, Disc3, Image, Maximize, MicVocal, Minimize, X } from "lucide-react";
import type { ReactNode, Ref } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { cn } from "../ui/cn";
import { IconButton } from "../ui/icon-button";
import { nowPlayingOverlayStore } from "./now-playing-overlay-store";
import { nowPlayingLayouts, nowPlayingSettingsStore, type NowPlayingLayout } from "./now-playing-settings-store";

const layoutIcons: Record<NowPlayingLayout, ReactNode> = {
  artwork: <Image aria-hidden />,
  vinyl: <Disc3 aria-hidden />,
  lyrics: <MicVocal aria-hidden />,
  visualizer: <AudioLines aria-hidden />,
};

export function NowPlayingTopBar({ className, ref }: { className?: string; ref?: Ref<HTMLDivElement> }) {
  const t = useTranslator("components.now_playing");
  const layout = useStore(nowPlayingSettingsStore, (state) => state.layout);
  const fullscreen = useStore(nowPlayingOverlayStore, (state) => state.fullscreen);
  return (
    <div ref={ref} data-zuno-part="top-bar" className={cn("flex items-center justify-between gap-2 px-4 py-3", className)}>
      <fieldset data-zuno-part="layouts" className="flex items-center gap-1">
        <legend className="sr-only">{t("layout_group")}</legend>
        {nowPlayingLayouts.map((id) => (
          <IconButton
            key={id}
            size="sm"
            label={t(`layout_${id}`)}
            aria-pressed={layout === id}
            data-layout-id={id}
            data-active={layout === id ? "" : undefined}
            className={cn(layout === id && "bg-accent text-accent-foreground")}
            tooltipSide="bottom"
            onClick={() => nowPlayingSettingsStore.getState().setLayout(id)}
          >
            {layoutIcons[id]}
          </IconButton>
        ))}
      </fieldset>
      <div className="flex items-center gap-1">
        <IconButton
          data-zuno-part="fullscreen"
          label={fullscreen ? t("exit_fullscreen") : t("enter_fullscreen")}
          aria-pressed={fullscreen}
          aria-keyshortcuts="F"
          tooltipSide="bottom"
          onClick={() => nowPlayingOverlayStore.getState().toggleFullscreen()}
        >
          {fullscreen ? <Minimize aria-hidden /> : <Maximize aria-hidden />}
        </IconButton>
        <IconButton
          data-zuno-part="close"
          label={t("close")}
          aria-keyshortcuts="Escape"
          tooltipSide="bottom"
          onClick={() => nowPlayingOverlayStore.getState().hide()}
        >
          <X aria-hidden />
        </IconButton>
      </div>
    </div>
  );
}
