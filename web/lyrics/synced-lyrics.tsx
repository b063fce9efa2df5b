// The synced list: one button per line, lit as it is sung (past, active, upcoming), the active
// line the only tab stop and filled word by word for word-timed lyrics. A press seeks to the line
// (less the effective offset) and follows again; scrolling away stops following, and "Back to
// current line" resumes it.
import { useMemo, useRef, useState } from "react";

import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { cn } from "../ui/cn";
import { lineAlignment, lineTextSize } from "./lyric-line-style";
import { lineTimes, seekTargetMs } from "./lyric-times";
import { LyricWords } from "./lyric-words";
import { LyricsList } from "./lyrics-list";
import type { CurrentLyrics } from "./lyrics-queries";
import { useActiveLyricLine } from "./use-active-lyric-line";
import { useWordProgress } from "./use-word-progress";

const lineState = (index: number, active: number) => (index === active ? "active" : index < active ? "past" : "upcoming");
const stateClass = { active: "font-bold text-foreground", past: "text-muted-foreground/50", upcoming: "text-muted-foreground" };

export function SyncedLyrics({ lyrics }: { lyrics: CurrentLyrics }) {
  const t = useTranslator("components.lyrics");
  const { lines, offsetMs, kind, preferences } = lyrics;
  const times = useMemo(() => lineTimes(lines), [lines]);
  const box = useRef<HTMLDivElement>(null);
  const paint = useWordProgress(box, lines, times, kind === "word");
  const active = useActiveLyricLine(times, offsetMs, paint);
  const [following, setFollowing] = useState(true);
  const tabStop = Math.max(0, active);

  const renderRow = (index: number) => {
    const line = lines[index]!;
    const state = lineState(index, active);
    const blank = line.text.trim() === "";
    return (
      <button
        type="button"
        data-zuno="lyrics-line"
        data-state={state}
        aria-current={state === "active" ? "true" : undefined}
        aria-label={blank ? t("seek_to_line") : undefined}
        tabIndex={index === tabStop ? 0 : -1}
        className={cn(
          "block w-full rounded-md px-4 py-1 transition-colors duration-(--duration) hover:bg-accent/50 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
          lineTextSize[preferences.fontSize],
          lineAlignment[preferences.alignment],
          stateClass[state],
        )}
        onClick={() => {
          setFollowing(true);
          void playerStore.getState().seek(seekTargetMs(times[index] ?? 0, offsetMs));
        }}
      >
        {blank ? "···" : state === "active" && line.words && line.words.length > 0 ? <LyricWords words={line.words} /> : line.text}
      </button>
    );
  };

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
