// The synced list: one button per line, lit as it is sung (past, active, upcoming), the active
// line the only tab stop and filled word by word for word-timed lyrics. A press seeks to the line
// (less the effective offset) and follows again; scrolling away stops following, and "Back to
// current line" resumes it. Each line is its own memoised row, so a new active line draws only
// the rows whose state changed.
import { memo, useCallback, useEffect, useMemo, useRef, useState } from "react";

import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import type { LyricsLine, LyricsSettings } from "../ipc/generated/wire-types";
import { cn } from "../ui/cn";
import { lineAlignment, lineTextSize } from "./lyric-line-style";
import { lineTimes, seekTargetMs, type LyricsFontSize } from "./lyric-times";
import { LyricWords } from "./lyric-words";
import { LyricsList } from "./lyrics-list";
import type { CurrentLyrics } from "./lyrics-queries";
import { useActiveLyricLine } from "./use-active-lyric-line";
import { useWordProgress } from "./use-word-progress";

type LineState = "active" | "past" | "upcoming";

const lineState = (index: number, active: number): LineState => (index === active ? "active" : index < active ? "past" : "upcoming");
const stateClass = { active: "font-bold text-foreground", past: "text-muted-foreground/50", upcoming: "text-muted-foreground" };

interface SyncedLineProps {
  index: number;
  line: LyricsLine;
  state: LineState;
  tabStop: boolean;
  fontSize: LyricsFontSize;
  alignment: LyricsSettings["alignment"];
  /** The name of a blank line's button. */
  blankLabel: string;
  onPress: (index: number) => void;
}

const SyncedLine = memo(function SyncedLine({ index, line, state, tabStop, fontSize, alignment, blankLabel, onPress }: SyncedLineProps) {
  const blank = line.text.trim() === "";
  return (
    <button
      type="button"
      data-zuno="lyrics-line"
      data-state={state}
      aria-current={state === "active" ? "true" : undefined}
      aria-label={blank ? blankLabel : undefined}
      tabIndex={tabStop ? 0 : -1}
      className={cn(
        "block w-full rounded-md px-4 py-1 transition-colors duration-(--duration) hover:bg-accent/50 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
        lineTextSize[fontSize],
        lineAlignment[alignment],
        stateClass[state],
      )}
      onClick={() => onPress(index)}
    >
      {blank ? "···" : state === "active" && line.words && line.words.length > 0 ? <LyricWords words={line.words} /> : line.text}
    </button>
  );
});

export function SyncedLyrics({ lyrics }: { lyrics: CurrentLyrics }) {
  const t = useTranslator("components.lyrics");
  const { lines, offsetMs, kind, preferences } = lyrics;
  const times = useMemo(() => lineTimes(lines), [lines]);
  const box = useRef<HTMLDivElement>(null);
  const paint = useWordProgress(box, lines, times, kind === "word");
  const active = useActiveLyricLine(times, offsetMs, paint);
  const [following, setFollowing] = useState(true);
  const tabStop = Math.max(0, active);

  // A press seeks to the line's time (less the effective offset) as they are now; the handler
  // stays the same, so the rows stay memoised.
  const seekFrom = useRef({ times, offsetMs });
  useEffect(() => {
    seekFrom.current = { times, offsetMs };
  });
  const onPress = useCallback((index: number) => {
    setFollowing(true);
    const { times: current, offsetMs: offset } = seekFrom.current;
    void playerStore.getState().seek(seekTargetMs(current[index] ?? 0, offset));
  }, []);

  const renderRow = (index: number) => (
    <SyncedLine
      index={index}
      line={lines[index]!}
      state={lineState(index, active)}
      tabStop={index === tabStop}
      fontSize={preferences.fontSize}
      alignment={preferences.alignment}
      blankLabel={t("seek_to_line")}
      onPress={onPress}
    />
  );

  return (
    <div className="relative flex min-h-0 flex-1 flex-col">
      <LyricsList
        boxRef={box}
        count={lines.length}
        renderRow={renderRow}
        fontSize={preferences.fontSize}
        label={t("lyrics_region")}
        activeIndex={active}
        following={following}
        onStopFollowing={() => setFollowing(false)}
        interactive
        className="py-4"
      />
      {!following && active >= 0 && (
        <button
          type="button"
          data-zuno="lyrics-follow-pill"
          className="absolute bottom-4 left-1/2 -translate-x-1/2 rounded-full bg-primary px-4 py-1.5 text-sm font-medium text-primary-foreground shadow-md focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
          onClick={() => {
            setFollowing(true);
            box.current?.focus();
          }}
        >
          {t("back_to_current")}
        </button>
      )}
    </div>
  );
}
