// A horizontal slider: drag with pointer capture, arrow keys, a hover bubble. A drag reports
// every move and commits once on release, then keeps showing its value for 50 ms so a reply
// still on its way does not make the thumb jump back. The fill is scaled and the thumb moved by
// transforms, so a value written many times a second (`SliderHandle.show`) costs no layout.
import { useEffect, useImperativeHandle, useRef, useState, type KeyboardEvent, type PointerEvent, type ReactNode, type Ref } from "react";

import { cn } from "./cn";
import { defaultKeyStep, nextPixelValue, snapSliderValue, type SliderStep } from "./slider-value";

export const sliderReleaseHoldMs = 50;

/** Moves the drawn value without a render, for values that change every frame. */
export interface SliderHandle {
  /**
   * Draws `value` unless a drag or its release hold is showing its own. Answers the next larger
   * value that would draw differently, so a caller can wait until then: `value` itself while a
   * drag or hold shows its own, Infinity when nothing larger moves the fill.
   */
  show: (value: number) => number;
}

export interface SliderProps {
  handle?: Ref<SliderHandle>;
  value: number;
  min?: number;
  max?: number;
  step?: SliderStep;
  keyStep?: number;
  pageStep?: number;
  onValueChange?: (value: number) => void;
  onValueCommit?: (value: number) => void;
  disabled?: boolean;
  tone?: "default" | "player";
  size?: "sm" | "md";
  "aria-label"?: string;
  ariaValueMin?: number;
  ariaValueMax?: number;
  ariaValueNow?: number;
  ariaValueText?: string;
  renderHover?: (value: number) => ReactNode;
  showThumb?: boolean;
  onFocus?: () => void;
  zuno?: string;
  zunoPart?: string;
  className?: string;
}

export function Slider({
  handle,
  value,
  min = 0,
  max = 100,
  step = 1,
  keyStep,
  pageStep,
  onValueChange,
  onValueCommit,
  disabled = false,
  tone = "default",
  size = "md",
  "aria-label": ariaLabel,
  ariaValueMin,
  ariaValueMax,
  ariaValueNow,
  ariaValueText,
  renderHover,
  showThumb,
  onFocus,
  zuno = "slider",
  zunoPart,
  className,
}: SliderProps) {
  const root = useRef<HTMLDivElement>(null);
  const [local, setLocal] = useState<number | null>(null);
  const [hover, setHover] = useState<{ value: number; x: number; width: number } | null>(null);
  const dragging = useRef(false);
  const holdTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(holdTimer.current), []);

  const shown = local ?? value;
  const range = max - min;
  const percentOf = (v: number) => (range > 0 ? ((Math.min(max, Math.max(min, v)) - min) / range) * 100 : 0);
  const percent = percentOf(shown);
  const fill = useRef<HTMLDivElement>(null);
  const thumbTrack = useRef<HTMLDivElement>(null);
  const holding = local !== null;
  // The device pixel the handle last drew the value at: a value that lands on the same pixel is
  // not written again (a long track moves its fill by a pixel only every few seconds). A render
  // draws the value itself, so it forgets the pixel.
  const drawnPixel = useRef<number | null>(null);
  useEffect(() => {
    drawnPixel.current = null;
  });
  useImperativeHandle(
    handle,
    () => ({
      show: (next: number) => {
        if (holding || dragging.current) return next;
        const percent = percentOf(next);
        const pixels = (root.current?.clientWidth ?? 0) * (globalThis.devicePixelRatio || 1);
        const pixel = Math.round((percent / 100) * pixels);
        const moves = nextPixelValue(next, min, max, pixels);
        if (pixels > 0 && pixel === drawnPixel.current) return moves;
        drawnPixel.current = pixel;
        drawPercent(fill.current, thumbTrack.current, percent);
        return moves;
      },
    }),
    // percentOf follows min and max only.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [holding, min, max],
  );
  const thumbAlways = showThumb ?? tone !== "player";

  const valueAt = (clientX: number): { value: number; x: number; width: number } => {
    const rect = root.current?.getBoundingClientRect();
    const width = rect?.width ?? 0;
    const x = Math.min(width, Math.max(0, clientX - (rect?.left ?? 0)));
    const raw = width > 0 ? min + (x / width) * range : min;
    return { value: snapSliderValue(raw, min, max, step), x, width };
  };

  const change = (next: number) => {
    setLocal(next);
    onValueChange?.(next);
  };

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (disabled || event.button !== 0) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    clearTimeout(holdTimer.current);
    dragging.current = true;
    setHover(null);
    change(valueAt(event.clientX).value);
  };

  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    if (disabled) return;
    const at = valueAt(event.clientX);
    if (dragging.current) {
      if (at.value !== local) change(at.value);
      return;
    }
    if (renderHover) setHover(at);
  };

  const endDrag = (event: PointerEvent<HTMLDivElement>) => {
    if (!dragging.current) {
      if (event.type === "pointerleave") setHover(null);
      return;
    }
    dragging.current = false;
    const final = valueAt(event.clientX).value;
    setLocal(final);
    onValueChange?.(final);
    onValueCommit?.(final);
    clearTimeout(holdTimer.current);
    holdTimer.current = setTimeout(() => setLocal(null), sliderReleaseHoldMs);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (disabled || event.altKey || event.ctrlKey || event.metaKey) return;
    const small = keyStep ?? defaultKeyStep(min, max, step);
    const large = pageStep ?? small * 10;
    const deltas: Record<string, number> = {
      ArrowRight: small,
      ArrowUp: small,
      ArrowLeft: -small,
      ArrowDown: -small,
      PageUp: large,
      PageDown: -large,
    };
    let next: number;
    if (event.key === "Home") next = min;
    else if (event.key === "End") next = max;
    else if (event.key in deltas) next = value + (deltas[event.key] ?? 0);
    else return;
    event.preventDefault();
    const snapped = snapSliderValue(next, min, max, step);
    onValueChange?.(snapped);
    onValueCommit?.(snapped);
  };

  return (
    <div
      ref={root}
      role="slider"
      aria-orientation="horizontal"
      aria-label={ariaLabel}
      aria-valuemin={ariaValueMin ?? min}
      aria-valuemax={ariaValueMax ?? max}
      aria-valuenow={ariaValueNow ?? shown}
      aria-valuetext={ariaValueText}
      aria-disabled={disabled || undefined}
      tabIndex={disabled ? undefined : 0}
      data-zuno={zuno}
      data-zuno-part={zunoPart}
      data-tone={tone}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={endDrag}
      onPointerCancel={endDrag}
      onPointerLeave={endDrag}
      onKeyDown={onKeyDown}
      onFocus={onFocus}
      className={cn(
        "group relative flex w-full touch-none select-none items-center focus-visible:outline-none",
        size === "sm" ? "h-3" : "h-5",
        disabled ? "cursor-not-allowed opacity-50" : "cursor-pointer",
        className,
      )}
    >
      {hover && renderHover && (
        <div
          data-zuno-part="hover"
          className="pointer-events-none absolute bottom-full z-(--z-dropdown) mb-2 -translate-x-1/2 rounded-sm bg-popover px-1.5 py-0.5 text-xs text-popover-foreground shadow-sm"
          style={{ left: `clamp(1.5rem, ${hover.x}px, calc(${hover.width}px - 1.5rem))` }}
        >
          {renderHover(hover.value)}
        </div>
      )}
      <div data-zuno-part="track" className={cn("relative w-full overflow-hidden rounded-full bg-muted", size === "sm" ? "h-1" : "h-1.5")}>
        <div
          ref={fill}
          data-zuno-part="fill"
          className={cn("h-full w-full origin-left", tone === "player" ? "bg-player-foreground" : "bg-primary")}
          style={{ transform: fillTransform(percent) }}
        />
      </div>
      {/* A full-width layer moved by the percent, so the thumb rides on a transform. */}
      <div ref={thumbTrack} aria-hidden className="pointer-events-none absolute inset-0 flex items-center" style={{ transform: thumbTransform(percent) }}>
        <div
          data-zuno-part="thumb"
          className={cn(
            "size-3 -translate-x-1/2 rounded-full border border-primary bg-background shadow-sm group-focus-visible:ring-2 group-focus-visible:ring-ring",
            !thumbAlways && "opacity-0 group-hover:opacity-100 group-focus-visible:opacity-100",
          )}
        />
      </div>
    </div>
  );
}

const fillTransform = (percent: number) => `scaleX(${percent / 100})`;
const thumbTransform = (percent: number) => `translateX(${percent}%)`;

function drawPercent(fill: HTMLElement | null, thumbTrack: HTMLElement | null, percent: number): void {
  if (fill) fill.style.transform = fillTransform(percent);
  if (thumbTrack) thumbTrack.style.transform = thumbTransform(percent);
}
