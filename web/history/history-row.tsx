// One play of the timeline: the start time, the track's cover, title and artist with where it was
// played from, the outcome, how long it was heard, and the buttons to play it again and to remove
// it. A row holds no translator, tooltip or subscription of its own: the timeline passes its texts
// and one delegated tooltip serves every row.
import { CircleCheck, CircleDashed, Play, SkipForward, Trash2 } from "lucide-react";
import { memo } from "react";

import { formatDuration, formatTime } from "../i18n/formatters";
import type { Translate } from "../i18n/translate";
import type { HistoryEventDto, TrackRowDto } from "../ipc/generated/wire-types";
import { Button } from "../ui/button";
import { Cover } from "../ui/cover";
import { playOutcome } from "./history-rules";

export const historyRowHeight = 64;
export const historyDayHeight = 44;

const sourceKinds = new Set(["album", "artist", "playlist", "search", "tracks", "folder", "genre", "shuffle", "external", "radio"]);

const outcomeIcons = { completed: CircleCheck, skipped: SkipForward, partial: CircleDashed } as const;

export interface HistoryRowTexts {
  /** The screen's translator (`screens.history`). */
  t: Translate;
  /** "Unknown Title", for a play whose track the core no longer knows. */
  unknownTitle: string;
}

export interface HistoryRowProps {
  play: HistoryEventDto;
  track: TrackRowDto | undefined;
  texts: HistoryRowTexts;
  onPlay: (trackId: number) => void;
  onRemove: (play: HistoryEventDto, button: HTMLElement) => void;
}

// Drawn again only when its own play, track or handlers change: a scroll frame draws the rows
// that come into view, not every row on screen.
export const HistoryRow = memo(function HistoryRow({ play, track, texts: { t, unknownTitle }, onPlay, onRemove }: HistoryRowProps) {
  const outcome = playOutcome(play);
  const OutcomeIcon = outcomeIcons[outcome];
  const title = track?.title || unknownTitle;
  const source = play.sourceKind !== null && sourceKinds.has(play.sourceKind) ? t(`source.${play.sourceKind}`) : "";
  const subtitle = [track?.artist ?? "", source].filter((part) => part !== "").join(" · ");
  const outcomeText = t(`outcome.${outcome}`);
  const started = new Date(play.startedAt);
  return (
    <div data-zuno="history-row" data-outcome={outcome} className="flex h-16 items-center gap-3 rounded-md px-2 [contain:strict] hover:bg-accent/50">
      <time dateTime={started.toISOString()} data-zuno-part="time" className="w-16 shrink-0 text-xs tabular-nums text-muted-foreground">
        {formatTime(started)}
      </time>
      <Cover hash={track?.coverHash || null} name={track?.album ?? title} size="sm" />
      <div className="flex min-w-0 flex-1 flex-col">
        <span data-zuno-part="title" className="truncate text-sm font-medium">
          {title}
        </span>
        <span data-zuno-part="subtitle" className="truncate text-xs text-muted-foreground">
          {subtitle}
        </span>
      </div>
      <span data-zuno-part="outcome" role="img" aria-label={outcomeText} data-tooltip="" className="inline-flex shrink-0 text-muted-foreground">
        <OutcomeIcon className="size-4" aria-hidden />
      </span>
      <span className="w-28 shrink-0 text-right text-xs tabular-nums text-muted-foreground">
        {t("listened", { time: formatDuration(play.playedMs) })}
      </span>
      <Button
        size="icon"
        variant="ghost"
        data-zuno-part="play"
        data-tooltip=""
        aria-label={t("play_again", { title })}
        disabled={track === undefined}
        onClick={() => onPlay(play.trackId)}
      >
        <Play className="size-4" aria-hidden />
      </Button>
      <Button size="icon" variant="ghost" data-zuno-part="remove" data-tooltip="" aria-label={t("remove", { title })} onClick={(event) => onRemove(play, event.currentTarget)}>
        <Trash2 className="size-4" aria-hidden />
      </Button>
    </div>
  );
});
