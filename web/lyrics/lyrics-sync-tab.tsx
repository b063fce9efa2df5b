// The editor's Sync tab: the rows with their times, tapped along with the song (Tap or Space on
// the press itself), moved back a line, cleared, and nudged one at a time with [ and ] (Shift for
// bigger steps); while another song plays, a warning that offers to play the edited one. The
// list follows the next row to tap until it is scrolled by hand.
import { Pause, Play } from "lucide-react";
import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent, type PointerEvent } from "react";
import { useStore } from "zustand";

import { noValue } from "../i18n/formatters";
import { useTranslator } from "../i18n/translate";
import { extrapolatedPosition } from "../ipc/playback-position";
import { playerStore } from "../ipc/player-store";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import { firstUntimed, formatLyricTime, nudgedTime, nudgeStep, onGrid, timedRows, type LyricTime } from "./lyrics-editor-model";
import { LyricsList } from "./lyrics-list";
import { useActiveLyricLine } from "./use-active-lyric-line";

export interface LyricsSyncTabProps {
  rows: readonly string[];
  times: readonly LyricTime[];
  setTimes: (change: (times: readonly LyricTime[]) => LyricTime[]) => void;
  canTap: boolean;
  /** The edited song's title, for the warning while another song plays. */
  songTitle: string;
  playThisSong: () => void;
}

const plainKey = (event: KeyboardEvent) => !event.repeat && !event.ctrlKey && !event.altKey && !event.metaKey;
const isSpace = (event: KeyboardEvent) => event.key === " " || event.code === "Space";
const bracket = (event: KeyboardEvent): 1 | -1 | 0 => {
  if (event.code === "BracketRight" || event.key === "]" || event.key === "}") return 1;
  if (event.code === "BracketLeft" || event.key === "[" || event.key === "{") return -1;
  return 0;
};

export function LyricsSyncTab({ rows, times, setTimes, canTap, songTitle, playThisSong }: LyricsSyncTabProps) {
  const t = useTranslator("components.lyrics_editor");
  const tp = useTranslator("components.player_bar");
  const playing = useStore(playerStore, (state) => state.status === "playing");
  const [next, setNext] = useState(() => firstUntimed(times));
  const [selected, setSelected] = useState<number | null>(null);
  const [follow, setFollow] = useState(true);
  const [announced, setAnnounced] = useState("");
  const tapButton = useRef<HTMLButtonElement>(null);
  const backButton = useRef<HTMLButtonElement>(null);
  const total = rows.length;
  const done = next >= total;

  const timed = useMemo(() => timedRows(times), [times]);
  const activeTimed = useActiveLyricLine(timed.times, 0);
  const activeRow = activeTimed >= 0 ? timed.rows[activeTimed]! : -1;

  // Focus follows the next row to tap; the first placement is the dialog's.
  const shownNext = useRef(next);
  useEffect(() => {
    if (shownNext.current === next) return;
    shownNext.current = next;
    (done ? backButton : tapButton).current?.focus();
  }, [next, done]);

  const tap = () => {
    if (!canTap || done) return;
    const at = onGrid(extrapolatedPosition(playerStore.getState(), performance.now()));
    const row = next;
    setTimes((current) => current.map((time, index) => (index === row ? at : time)));
    setSelected(row);
    setNext(row + 1);
    setFollow(true);
    setAnnounced(t("tapped", { line: row + 1, total, time: formatLyricTime(at) }));
  };

  const nudge = (delta: number) => {
    if (selected === null || times[selected] === null || times[selected] === undefined) return;
    const row = selected;
    setTimes((current) => current.map((time, index) => (index === row && time !== null ? nudgedTime(time, delta) : time)));
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!plainKey(event)) {
      // A held key or a chord does nothing, and Space must not press the focused button either.
      if (event.repeat && isSpace(event) && isTapTarget(event.target)) event.preventDefault();
      return;
    }
    const direction = bracket(event);
    if (direction !== 0) {
      event.preventDefault();
      nudge(nudgeStep(direction, event.shiftKey));
      return;
    }
    if (isTapTarget(event.target) && (isSpace(event) || (event.key === "Enter" && isTapButton(event.target)))) {
      event.preventDefault();
      tap();
    }
  };
  // Space presses a button on its release: the tap happened on the press.
  const onKeyUp = (event: KeyboardEvent<HTMLDivElement>) => {
    if (isSpace(event) && isTapTarget(event.target)) event.preventDefault();
  };

  if (total === 0) {
    return (
      <div data-zuno-part="sync" className="py-8 text-center text-sm text-muted-foreground">
        {t("sync_empty")}
      </div>
    );
  }

  const selectedTime = selected === null ? null : (times[selected] ?? null);
  const hasTimes = times.some((time) => time !== null);
  const playFrom = () => {
    if (selectedTime === null) return;
    void playerStore.getState().seek(Math.max(0, selectedTime - 1500));
    if (!playing) void playerStore.getState().togglePlay();
  };

  return (
    <div data-zuno-part="sync" className="flex flex-col gap-3" onKeyDown={onKeyDown} onKeyUp={onKeyUp}>
      {!canTap && (
        <div role="alert" className="flex flex-wrap items-center gap-2 rounded-md border border-border bg-muted p-3 text-sm">
          <span className="flex-1">{t("other_song", { title: songTitle })}</span>
          <Button size="sm" variant="outline" onClick={playThisSong}>
            {t("play_this_song")}
          </Button>
        </div>
      )}
      <p className="text-sm text-muted-foreground">{t("sync_hint")}</p>
      <LyricsList
        count={total}
        fontSize="medium"
        label={t("rows_region")}
        interactive
        activeIndex={Math.min(next, total - 1)}
        following={follow}
        onStopFollowing={() => setFollow(false)}
        className="h-[16rem] max-h-[16rem] rounded-md border border-border"
        renderRow={(index) => {
          const time = times[index] ?? null;
          const state = index === next ? "next" : index === activeRow ? "active" : "idle";
          return (
            <button
              type="button"
              data-zuno-part="sync-row"
              data-tap-target=""
              data-state={state}
              aria-current={index === next ? "step" : undefined}
              aria-pressed={index === selected}
              onClick={() => {
                setNext(index);
                setSelected(index);
                setFollow(true);
              }}
              className={cn(
                "flex w-full items-baseline gap-3 rounded-sm px-3 py-1 text-left text-base focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
                state === "next" && "bg-accent text-accent-foreground",
                state === "active" && "text-primary",
                index === selected && "outline outline-2 outline-primary",
              )}
            >
              <span data-zuno-part="time" className="w-16 shrink-0 font-mono text-xs tabular-nums text-muted-foreground">
                {time === null ? (
                  <>
                    <span aria-hidden="true">{noValue}</span>
                    <span className="sr-only">{t("no_time")}</span>
                  </>
                ) : (
                  formatLyricTime(time)
                )}
              </span>
              <span className="min-w-0 break-words">{rows[index]}</span>
            </button>
          );
        }}
      />
      <div className="flex flex-wrap items-center gap-2">
        <Button
          ref={tapButton}
          data-zuno-part="tap"
          data-tap-target=""
          data-tap-button=""
          disabled={!canTap || done}
          onPointerDown={(event: PointerEvent<HTMLButtonElement>) => {
            if (event.button !== 0) return;
            event.preventDefault();
            tap();
          }}
          onClick={(event: MouseEvent<HTMLButtonElement>) => {
            // Only an activation without a pointer press or a key handled above (assistive tools).
            if (event.detail === 0) tap();
          }}
        >
          {done ? t("all_tapped") : t("tap")}
        </Button>
        <Button variant="outline" size="icon" aria-label={playing ? tp("pause_button_title") : tp("play_button_title")} disabled={!canTap} onClick={() => void playerStore.getState().togglePlay()}>
          {playing ? <Pause className="size-4" aria-hidden /> : <Play className="size-4" aria-hidden />}
        </Button>
        <Button variant="outline" size="sm" disabled={!canTap} onClick={() => void playerStore.getState().seek(0)}>
          {t("restart")}
        </Button>
        <Button
          ref={backButton}
          variant="outline"
          size="sm"
          disabled={next === 0}
          onClick={() => {
            const row = next - 1;
            setTimes((current) => current.map((time, index) => (index === row ? null : time)));
            setNext(row);
            setSelected(null);
            setFollow(true);
          }}
        >
          {t("back_one")}
        </Button>
        <Button
          variant="ghost"
          size="sm"
          disabled={!hasTimes}
          onClick={() => {
            setTimes((current) => current.map(() => null));
            setNext(0);
            setSelected(null);
          }}
        >
          {t("clear_times")}
        </Button>
      </div>
      <div data-zuno-part="nudge" className="flex flex-wrap items-center gap-2 text-sm">
        <span className="text-muted-foreground">{t("nudge_hint")}</span>
        <Button variant="outline" size="sm" disabled={selectedTime === null} onClick={(event) => nudge(nudgeStep(-1, event.shiftKey))}>
          {t("nudge_earlier")}
        </Button>
        <span className="min-w-16 text-center font-mono tabular-nums">
          {selectedTime === null ? noValue : formatLyricTime(selectedTime)}
        </span>
        <Button variant="outline" size="sm" disabled={selectedTime === null} onClick={(event) => nudge(nudgeStep(1, event.shiftKey))}>
          {t("nudge_later")}
        </Button>
        <Button variant="ghost" size="sm" disabled={selectedTime === null || !canTap} onClick={playFrom}>
          {t("play_from")}
        </Button>
      </div>
      <span role="status" aria-live="polite" className="sr-only">
        {announced}
      </span>
    </div>
  );
}

const isTapTarget = (target: EventTarget) => target instanceof HTMLElement && target.hasAttribute("data-tap-target");
const isTapButton = (target: EventTarget) => target instanceof HTMLElement && target.hasAttribute("data-tap-button");
