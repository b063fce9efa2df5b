// One card of the track grid: the cover with a play mark on hover (or always for the current
// track), the title, the artist and the duration. Drawn again only when its track changes.
import { Play } from "lucide-react";
import { memo } from "react";

import { formatDuration } from "../i18n/formatters";
import { useTranslator } from "../i18n/translate";
import { cn } from "../ui/cn";
import { EqualizerIcon } from "../ui/equalizer-icon";
import { CardCover } from "./track-row-controls";
import type { TrackRowDto } from "../ipc/generated/wire-types";

export interface TrackGridCardProps {
  row: TrackRowDto;
  index: number;
  current: boolean;
  playing: boolean;
  onPlay: (index: number) => void;
}

export const TrackGridCard = memo(
  function TrackGridCard({ row, index, current, playing, onPlay }: TrackGridCardProps) {
    const t = useTranslator("components.track_grid_card");
    return (
      <button
        type="button"
        data-index={index}
        data-current={current || undefined}
        className={cn("group/card flex w-full flex-col gap-1 rounded-lg border-2 border-transparent p-1 text-start hover:bg-accent/50", current && "border-primary")}
        onClick={() => onPlay(index)}
      >
        <div className="relative aspect-square w-full overflow-hidden rounded-md bg-muted">
          <CardCover row={row} />
          <span className={cn("absolute inset-0 hidden items-center justify-center bg-black/30 group-hover/card:flex", current && "flex")}>
            <span className="flex size-10 items-center justify-center rounded-full bg-primary text-primary-foreground">
              {current && playing ? <EqualizerIcon /> : <Play className="size-5" aria-hidden />}
            </span>
          </span>
        </div>
        <span className="truncate text-sm font-medium">{row.title}</span>
        <span className="truncate text-xs text-muted-foreground">{row.artist || t("unknown_artist")}</span>
        {row.durationMs > 0 && <span className="font-mono text-xs tabular-nums text-muted-foreground">{formatDuration(row.durationMs)}</span>}
      </button>
    );
  },
  (before, after) => before.row === after.row && before.current === after.current && before.playing === after.playing && before.index === after.index && before.onPlay === after.onPlay,
);

export function TrackGridCardPlaceholder() {
  return <div aria-hidden className="aspect-square w-full animate-pulse rounded-md bg-muted" />;
}
