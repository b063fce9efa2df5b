// The seek bar: elapsed time, a slider in percent and the total duration. A drag moves only the
// time shown and seeks once on release; keys seek 5 s (Page Up/Down 50 s) at once. What a screen
// reader hears is held back until it is 10 s off, and refreshed on focus and after a seek.
// Fed a live position, it draws the running time and fill straight into its elements, on the
// frames where either moves; while covered (under an overlay, or faded out) it draws neither,
// the position a screen reader hears still following, and shows the current one once uncovered.
import { useEffect, useRef, useState } from "react";

import { formatDuration } from "../i18n/formatters";
import { useTranslator } from "../i18n/translate";
import { playerStore, type PlayerStore } from "../ipc/player-store";
import { seekStepMs } from "../shortcuts/core-shortcuts";
import { cn } from "../ui/cn";
import { Slider, type SliderHandle } from "../ui/slider";
import { nextSecondMs, positionAtPercent, progressPercent as percentOf } from "./playback-position-rules";
import { usePlaybackPosition, type LivePosition } from "./use-playback-position";

export const announceDriftMs = 10_000;

/** m:ss (h:mm:ss from an hour), seconds rounded down; "0:00" for a missing or negative time. */
export const formatSeekTime = (ms: number) => formatDuration(ms, { fallback: "0:00", floor: true });

/** The key step in percent: 5 s of the track; 0 without a duration. */
export const seekKeyStep = (durationMs: number) => (durationMs > 0 ? (seekStepMs / durationMs) * 100 : 0);

export interface SeekBarProps {
  positionMs: number;
  durationMs: number;
  progressPercent: number;
  onSeek?: (percent: number) => void;
  /** The position between renders; without it the bar shows `positionMs` as rendered. */
  live?: LivePosition;
  /**
   * Whether the bar cannot be seen (under an overlay, or faded out): the running position is then
   * not drawn, sparing the web view a repaint of what lies over it; it is drawn again at once
   * when this clears.
   */
  covered?: boolean;
  className?: string;
}

export function SeekBar({ positionMs, durationMs, progressPercent, onSeek, live, covered = false, className }: SeekBarProps) {
  const t = useTranslator("components.player_bar");
  const [dragPercent, setDragPercent] = useState<number | null>(null);
  const shownMs = dragPercent !== null ? (dragPercent / 100) * durationMs : Math.min(positionMs, durationMs);
  const [announcedMs, setAnnouncedMs] = useState(shownMs);
  // Follows the shown time only once it has drifted far, so a screen reader is not flooded. With a
  // live position the frame loop below follows it (a render of the bar alone has only the
  // position of its owner's last render).
  if ((!live || dragPercent !== null) && Math.abs(shownMs - announcedMs) >= announceDriftMs) setAnnouncedMs(shownMs);
  const enabled = durationMs > 0 && onSeek !== undefined;
  const keyStep = seekKeyStep(durationMs);
  const slider = useRef<SliderHandle>(null);
  const time = useRef<HTMLSpanElement>(null);
  const dragging = dragPercent !== null;
  const announced = useRef(announcedMs);
  useEffect(() => {
    announced.current = announcedMs;
  });

  // On the frames where something shown moves: the fill and the time text written in place (the
  // text only when it changes); a render only when what a screen reader hears has to move. The
  // answer is the position of the next such change: the fill's next pixel, the next second, or
  // the announced position falling 10 s behind.
  // Covered, only the announced position is followed. A change of `covered` subscribes again,
  // and a new listener is called on the next frame: uncovered, the bar shows the position at once.
  useEffect(() => {
    if (!live || dragging) return;
    return live.onFrame((frameMs) => {
      const shown = Math.min(frameMs, durationMs);
      let nextPercent = Number.POSITIVE_INFINITY;
      if (!covered) {
        nextPercent = slider.current?.show(percentOf(frameMs, durationMs)) ?? Number.POSITIVE_INFINITY;
        const text = formatSeekTime(shown);
        const node = time.current?.firstChild;
        if (node && node.nodeValue !== text) node.nodeValue = text;
      }
      if (Math.abs(shown - announced.current) >= announceDriftMs) {
        announced.current = shown;
        setAnnouncedMs(shown);
      }
      // Held at the end (or without a duration), nothing shown moves until the engine reports.
      if (frameMs >= durationMs) return Number.POSITIVE_INFINITY;
      if (covered) return announced.current + announceDriftMs;
      return Math.min(positionAtPercent(nextPercent, durationMs), nextSecondMs(shown, durationMs), announced.current + announceDriftMs);
    });
  }, [live, dragging, durationMs, covered]);

  return (
    <div className={cn("flex w-full items-center gap-2 text-xs tabular-nums text-muted-foreground", className)}>
      <span ref={time} data-zuno-part="time" className="w-10 text-end">
        {formatSeekTime(shownMs)}
      </span>
      <Slider
        handle={slider}
        zuno="progress-bar"
        tone="player"
        size="sm"
        step="any"
        value={progressPercent}
        keyStep={keyStep}
        pageStep={keyStep * 10}
        disabled={!enabled}
        aria-label={t("seek_label")}
        ariaValueMin={0}
        ariaValueMax={Math.floor(durationMs / 1000)}
        ariaValueNow={Math.floor(Math.max(0, announcedMs) / 1000)}
        ariaValueText={t("seek_value", { position: formatSeekTime(announcedMs), duration: formatSeekTime(durationMs) })}
        renderHover={(percent) => formatSeekTime((percent / 100) * durationMs)}
        onValueChange={setDragPercent}
        onValueCommit={(percent) => {
          setDragPercent(null);
          setAnnouncedMs((percent / 100) * durationMs);
          onSeek?.(percent);
        }}
        onFocus={() => setAnnouncedMs(live && dragPercent === null ? Math.min(live.read(), durationMs) : shownMs)}
      />
      <span data-zuno-part="duration" className="w-10">
        {formatSeekTime(durationMs)}
      </span>
    </div>
  );
}

/** The seek bar of the playing track. */
export function ConnectedSeekBar({ store = playerStore, covered, className }: { store?: PlayerStore; covered?: boolean; className?: string }) {
  const position = usePlaybackPosition({ store });
  return (
    <SeekBar
      {...position}
      covered={covered}
      className={className}
      onSeek={(percent) => void store.getState().seek(Math.round((percent / 100) * position.durationMs))}
    />
  );
}
