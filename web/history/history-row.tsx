// One play of the timeline: the start time, the track's cover, title and artist with where it was
// played from, the outcome, how long it was heard, and the buttons to play it again and to remove
// it. A row holds no translator, tooltip or subscription of its own: the timeline passes its texts
// (those with a value looked up once and filled in per row) and one delegated tooltip serves every
// row. Its icons are made once, not for every row a scroll draws.
import { CircleCheck, CircleDashed, Play, SkipForward, Trash2 } from "lucide-react";
import { memo } from "react";

import { formatDuration, formatTime } from "../i18n/formatters";
import { textTemplate } from "../i18n/text-template";
import type { Translate } from "../i18n/translate";
import type { HistoryEventDto, TrackRowDto } from "../ipc/generated/wire-types";
import { Button } from "../ui/button";
import { Cover } from "../ui/cover";
import { playOutcome } from "./history-rules";

export const historyRowHeight = 64;
export const historyDayHeight = 44;

const sourceKinds = new Set(["album", "artist", "playlist", "search", "tracks", "folder", "genre", "shuffle", "external", "radio"]);

const outcomeIcons = {
  completed: <CircleCheck className="size-4" aria-hidden />,
  skipped: <SkipForward className="size-4" aria-hidden />,
  partial: <CircleDashed className="size-4" aria-hidden />,
} as const;
const playIcon = <Play className="size-4" aria-hidden />;
const removeIcon = <Trash2 className="size-4" aria-hidden />;

export interface HistoryRowTexts {
  /** The screen's translator (`screens.history`). */
  t: Translate;
  /** "Unknown Title", for a play whose track the core no longer knows. */
  unknownTitle: string;
  listened: (time: string) => string;
  playAgain: (title: string) => string;
  remove: (title: string) => string;
}

/** The rows' texts for `t` (the `screens.history` lookup). */
export function historyRowTexts(t: Translate, unknownTitle: string): HistoryRowTexts {
  const listened = textTemplate(["time"], (marks) => t("listened", marks));
  const playAgain = textTemplate(["title"], (marks) => t("play_again", marks));
  const remove = textTemplate(["title"], (marks) => t("remove", marks));
  return {
    t,
    unknownTitle,
    listened: (time) => listened({ time }),
    playAgain: (title) => playAgain({ title }),
    remove: (title) => remove({ title }),
  };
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
export const HistoryRow = memo(function HistoryRow({ play, track, texts, onPlay, onRemove }: HistoryRowProps) {
  const { t, unknownTitle } = texts;
  const outcome = playOutcome(play);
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
      {/* Its own elements for each picture: a row drawn again for another play would otherwise
          show the last play's picture until the new one has loaded. */}
      <Cover key={track?.coverHash || ""} hash={track?.coverHash || null} name={track?.album ?? title} size="sm" />
      <div className="flex min-w-0 flex-1 flex-col">
        <span data-zuno-part="title" className="truncate text-sm font-medium">
          {title}
        </span>
        <span data-zuno-part="subtitle" className="truncate text-xs text-muted-foreground">
          {subtitle}
        </span>
      </div>
      <span data-zuno-part="outcome" role="img" aria-label={outcomeText} data-tooltip="" className="inline-flex shrink-0 text-muted-foreground">
        {outcomeIcons[outcome]}
      </span>
      <span className="w-28 shrink-0 text-right text-xs tabular-nums text-muted-foreground">
        {texts.listened(formatDuration(play.playedMs))}
      </span>
      <Button
        size="icon"
        variant="ghost"
        data-zuno-part="play"
        data-tooltip=""
        aria-label={texts.playAgain(title)}
        disabled={track === undefined}
        onClick={() => onPlay(play.trackId)}
      >
        {playIcon}
      </Button>
      <Button size="icon" variant="ghost" data-zuno-part="remove" data-tooltip="" aria-label={texts.remove(title)} onClick={(event) => onRemove(play, event.currentTarget)}>
        {removeIcon}
      </Button>
    </div>
  );
});
