// The sleep timer and stop-after-current popover: its button counts down a running timer, the
// panel sets or turns off the timer and the stop-after-current flag. The core's
// `timers:changed` is the only thing that changes what it shows; a refused change leaves it.
import { Moon } from "lucide-react";
import { useEffect, useState, type FormEvent } from "react";

import { useTranslator } from "../i18n/translate";
import { timersApi } from "../ipc/timers-api";
import { Switch } from "../shortcuts/switch";
import { usePageVisible } from "../shortcuts/page-hooks";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import { Input } from "../ui/input";
import { Popover, PopoverContent, PopoverTrigger } from "../ui/popover";
import { error as errorToast } from "../ui/toast-store";
import { countdownTickMs, customMinutes, formatRemaining, minutesSpec, presetMinutes, remainingMs, timerButtonLabel, timerStatus } from "./sleep-timer-rules";
import { useTimers } from "./timers-query";
import type { SleepTimerSpec } from "../ipc/generated/wire-types";

const monotonicNow = () => performance.now();

/** The page time, refreshed every second while `running` and the page is visible. */
function useCountdownClock(running: boolean): number {
  const visible = usePageVisible();
  const [now, setNow] = useState(monotonicNow);
  useEffect(() => {
    if (!running || !visible) return;
    const timer = setInterval(() => setNow(monotonicNow()), countdownTickMs);
    return () => clearInterval(timer);
  }, [running, visible]);
  return now;
}

export function SleepTimerButton() {
  const t = useTranslator("components.sleep_timer");
  const entry = useTimers();
  const counting = entry.state.sleep?.remainingMs !== null && entry.state.sleep?.remainingMs !== undefined;
  const clock = useCountdownClock(counting);
  const remaining = remainingMs(entry, Math.max(clock, entry.receivedAt));
  const [custom, setCustom] = useState("");
  const label = timerButtonLabel(entry, remaining);
  const active = entry.state.stopAfterCurrent || entry.state.sleep !== null;

  const failed = () => {
    errorToast(t("set_failed"));
  };
  const setTimer = (timer: SleepTimerSpec | null) => {
    timersApi.setSleepTimer(timer).catch(failed);
  };
  const customValue = customMinutes(custom);
  const startCustom = (event: FormEvent) => {
    event.preventDefault();
    if (customValue === null) return;
    setTimer(minutesSpec(customValue));
    setCustom("");
  };
  const status = timerStatus(entry, remaining);

  return (
    <Popover>
      <PopoverTrigger>
          <button
            type="button"
            data-zuno="sleep-timer-button"
            aria-label={label}
            title={label}
            className={cn(
              "inline-flex h-8 items-center gap-1 rounded-md px-2 text-xs tabular-nums hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
              active ? "text-primary" : "text-player-foreground",
            )}
          >
            <Moon className="size-4" aria-hidden />
            {remaining !== null && <span>{formatRemaining(remaining)}</span>}
          </button>
      </PopoverTrigger>
      <PopoverContent side="top" align="end" label={t("panel_label")} className="w-72 space-y-3">
        <div className="flex items-start justify-between gap-3">
          <div>
            <div id="stop-after-current-label" className="text-sm font-medium">
              {t("stop_after_label")}
            </div>
            <div id="stop-after-current-hint" className="text-xs text-muted-foreground">
              {t("stop_after_hint")}
            </div>
          </div>
          <Switch
            zuno="stop-after-current-switch"
            checked={entry.state.stopAfterCurrent}
            aria-labelledby="stop-after-current-label"
            aria-describedby="stop-after-current-hint"
            onClick={(event) => {
              // The core's report, not the click, turns the switch.
              event.preventDefault();
              timersApi.setStopAfterCurrent(!entry.state.stopAfterCurrent).catch(failed);
            }}
          />
        </div>
        <div className="space-y-2">
          <div className="text-sm font-medium">{t("timer_heading")}</div>
          {status && (
            <p role="status" className="text-xs text-muted-foreground">
              {status}
            </p>
          )}
          <div className="grid grid-cols-3 gap-1.5">
            {presetMinutes.map((minutes) => (
              <Button key={minutes} size="sm" variant="outline" onClick={() => setTimer(minutesSpec(minutes))}>
                {t("minutes_option", { count: minutes })}
              </Button>
            ))}
          </div>
          <div className="grid grid-cols-2 gap-1.5">
            <Button size="sm" variant="outline" onClick={() => setTimer({ kind: "end_of_track" })}>
              {t("end_of_track")}
            </Button>
            <Button size="sm" variant="outline" onClick={() => setTimer({ kind: "end_of_queue" })}>
              {t("end_of_queue")}
            </Button>
          </div>
          <form className="flex items-end gap-1.5" onSubmit={startCustom}>
            <label className="flex-1 text-xs">
              <span className="mb-1 block text-muted-foreground">{t("custom_label")}</span>
              <Input type="number" inputMode="numeric" min={1} max={720} step={1} value={custom} onChange={(event) => setCustom(event.target.value)} />
            </label>
            <Button type="submit" size="sm" disabled={customValue === null}>
              {t("custom_start")}
            </Button>
          </form>
          {entry.state.sleep !== null && (
            <Button size="sm" variant="ghost" className="w-full" onClick={() => setTimer(null)}>
              {t("cancel")}
            </Button>
          )}
        </div>
      </PopoverContent>
    </Popover>
  );
}
