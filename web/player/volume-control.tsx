// The volume slider with its mute button: every step of a drag is sent at once, the wheel turns
// it, mute remembers the volume it took away (this control's own memory), and a bubble shows the
// percent while hovered and for a moment after each change.
import { Volume1, Volume2, VolumeX } from "lucide-react";
import { useEffect, useRef, useState, type WheelEvent } from "react";

import { useTranslator } from "../i18n/translate";
import { createMuteMemory } from "../shortcuts/core-shortcuts";
import { IconButton } from "../ui/icon-button";
import { Slider } from "../ui/slider";
import { volumeIcon, wheelVolume } from "./volume-rules";

export const volumeBubbleMs = 1200;

const icons = { muted: VolumeX, low: Volume1, high: Volume2 } as const;

export interface VolumeControlProps {
  volume: number;
  onChange: (volume: number) => void;
}

export function VolumeControl({ volume, onChange }: VolumeControlProps) {
  const t = useTranslator("components.volume_control");
  const [mute] = useState(createMuteMemory);
  const [hovered, setHovered] = useState(false);
  const [recent, setRecent] = useState(false);
  const recentTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(recentTimer.current), []);
  const percent = Math.round(volume * 100);

  const change = (next: number) => {
    onChange(next);
    setRecent(true);
    clearTimeout(recentTimer.current);
    recentTimer.current = setTimeout(() => setRecent(false), volumeBubbleMs);
  };

  const onWheel = (event: WheelEvent<HTMLDivElement>) => {
    const next = wheelVolume(volume, event.deltaY, event.deltaMode);
    if (next !== null) change(next);
  };

  const Icon = icons[volumeIcon(volume)];
  return (
    <div
      data-zuno="volume-control"
      className="relative flex w-32 items-center gap-1"
      onWheel={onWheel}
      onPointerEnter={() => setHovered(true)}
      onPointerLeave={() => setHovered(false)}
    >
      <IconButton size="sm" label={volume <= 0 ? t("unmute_button_title") : t("mute_button_title")} onClick={() => change(mute.next(volume))}>
        <Icon aria-hidden />
      </IconButton>
      <Slider
        zunoPart="slider"
        tone="player"
        size="sm"
        min={0}
        max={100}
        step={1}
        value={percent}
        aria-label={t("volume_label")}
        ariaValueText={t("volume_value", { percent })}
        // A release repeats the last value; only a new value is sent.
        onValueChange={(value) => {
          if (value !== percent) change(value / 100);
        }}
      />
      {(hovered || recent) && (
        <span data-zuno-part="value" className="pointer-events-none absolute -top-6 end-0 rounded-sm bg-popover px-1.5 py-0.5 text-xs text-popover-foreground shadow-sm">
          {t("volume_value", { percent })}
        </span>
      )}
    </div>
  );
}
