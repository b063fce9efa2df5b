// The compact players' position slider: the playing position in percent, drawn while playing on
// the frames where the fill moves a pixel; a commit seeks to that share of the duration.
// Disabled without a duration.
import { useEffect, useRef } from "react";

import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { positionAtPercent, progressPercent } from "../player/playback-position-rules";
import { usePlaybackPosition } from "../player/use-playback-position";
import { cn } from "../ui/cn";
import { Slider, type SliderHandle } from "../ui/slider";
import { seekPositionFor, sliderPercent } from "./progress-rules";

export function MiniProgress({ className }: { className?: string }) {
  const t = useTranslator("components.player_bar");
  const { durationMs, progressPercent: percent, live } = usePlaybackPosition();
  const slider = useRef<SliderHandle>(null);
  useEffect(
    () =>
      live.onFrame((positionMs) => {
        const next = slider.current?.show(sliderPercent(progressPercent(positionMs, durationMs)));
        return next === undefined ? undefined : positionAtPercent(next, durationMs);
      }),
    [live, durationMs],
  );
  return (
    <div data-zuno="mini-progress" data-no-drag="" className={cn("flex min-w-0 items-center", className)}>
      <Slider
        handle={slider}
        tone="player"
        size="sm"
        step="any"
        value={sliderPercent(percent)}
        disabled={durationMs <= 0}
        aria-label={t("seek_label")}
        onValueCommit={(value) => void playerStore.getState().seek(seekPositionFor(value, durationMs))}
      />
    </div>
  );
}
