// The sleep timer and stop-after-current popover's button: it counts down a running timer and
// opens the panel (its own module, see later-panels) that sets or turns off the timer and the
// stop-after-current flag. The core's `timers:changed` is the only thing that changes what it
// shows; a refused change leaves it.
import { Moon } from "lucide-react";
import { useEffect, useState } from "react";

import { usePageVisible } from "../shortcuts/page-hooks";
import { cn } from "../ui/cn";
import { Popover, PopoverTrigger } from "../ui/popover";
import { SleepTimerPanel } from "./later-panels";
import { countdownTickMs, formatRemaining, remainingMs, timerButtonLabel } from "./sleep-timer-rules";
import { useTimers } from "./timers-query";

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
  const entry = useTimers();
  const counting = entry.state.sleep?.remainingMs !== null && entry.state.sleep?.remainingMs !== undefined;
  const clock = useCountdownClock(counting);
  const remaining = remainingMs(entry, Math.max(clock, entry.receivedAt));
  const [custom, setCustom] = useState("");
  const label = timerButtonLabel(entry, remaining);
  const active = entry.state.stopAfterCurrent || entry.state.sleep !== null;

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
      <SleepTimerPanel entry={entry} remaining={remaining} custom={custom} setCustom={setCustom} />
    </Popover>
  );
}
