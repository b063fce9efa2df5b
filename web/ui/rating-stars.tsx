// Five stars in half steps, a slider from 0 to 10 half stars. The pointer previews, a click sets
// (a click on the value already set sets 0), keys step by half a star; the caller's `onRate`
// decides what a new value does. Pressing on it keeps focus where it was, and its clicks never
// reach the row around it.
import { Star } from "lucide-react";
import { useRef, useState, type KeyboardEvent, type MouseEvent, type PointerEvent } from "react";

import { formatNumber } from "../i18n/format-number";
import { useTranslator } from "../i18n/translate";
import { cn } from "./cn";
import { halfStarsAfterKey, halfStarsAtPointer, starFill } from "./rating-value";
import type { TrackRowDto } from "../ipc/generated/wire-types";

export interface RatingStarsProps {
  track: Pick<TrackRowDto, "id" | "title" | "rating">;
  tabIndex?: number;
  size?: "sm" | "md";
  className?: string;
  /** A new value chosen, in half stars (0 clears). */
  onRate: (halfStars: number) => void;
}

const starSizes = { sm: "size-3.5", md: "size-5" };

export function RatingStars({ track, tabIndex, size = "sm", className, onRate }: RatingStarsProps) {
  const t = useTranslator();
  const box = useRef<HTMLDivElement>(null);
  const stored = track.rating ?? 0;
  const [preview, setPreview] = useState<number | null>(null);
  const shown = preview ?? stored;

  const pointed = (event: PointerEvent<HTMLElement> | MouseEvent<HTMLElement>) => {
    const element = box.current;
    if (!element) return 0;
    const rect = element.getBoundingClientRect();
    return halfStarsAtPointer(event.clientX, rect, getComputedStyle(element).direction === "rtl");
  };

  const commit = onRate;

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const next = halfStarsAfterKey(event.key, stored);
    if (next === undefined) return;
    event.preventDefault();
    event.stopPropagation();
    if (next !== stored) commit(next);
  };

  const title = track.title || t("components.track_info_panel.unknown_title");
  const stars = stored / 2;
  return (
    <div
      ref={box}
      role="slider"
      tabIndex={tabIndex ?? 0}
      aria-label={t("components.rating_stars.label", { title })}
      aria-valuemin={0}
      aria-valuemax={10}
      aria-valuenow={stored}
      aria-valuetext={stored > 0 ? t("components.rating_stars.value", { stars: formatNumber(stars) }) : t("components.rating_stars.unrated")}
      data-zuno="rating-stars"
      data-rating={track.rating ?? undefined}
      data-size={size}
      className={cn("inline-flex cursor-pointer items-center gap-0.5 text-primary outline-none focus-visible:ring-2 focus-visible:ring-ring", className)}
      onMouseDown={(event) => event.preventDefault()}
      onPointerMove={(event) => setPreview(pointed(event))}
      onPointerLeave={() => setPreview(null)}
      onClick={(event) => {
        event.stopPropagation();
        const value = pointed(event);
        commit(value === stored ? 0 : value);
      }}
      onDoubleClick={(event) => event.stopPropagation()}
      onKeyDown={onKeyDown}
    >
      {[1, 2, 3, 4, 5].map((k) => {
        const fill = starFill(shown, k);
        return (
          <span key={k} data-zuno-part="star" data-filled={fill === 1 ? "true" : fill > 0 ? "half" : "false"} className="relative inline-flex">
            <Star className={cn(starSizes[size], "text-muted-foreground/60")} aria-hidden />
            <span className="absolute inset-y-0 start-0 overflow-hidden" style={{ width: `${fill * 100}%` }}>
              <Star className={cn(starSizes[size], "fill-current")} aria-hidden />
            </span>
          </span>
        );
      })}
    </div>
  );
}
