// The sleep timer popover's panel: sets or turns off the timer and the stop-after-current flag.
// The button keeps the timers' entry and the custom minutes typed, so they outlive the panel.
import { useTranslator } from "../i18n/translate";
import { timersApi } from "../ipc/timers-api";
import { Switch } from "../shortcuts/switch";
import { Button } from "../ui/button";
import { Input } from "../ui/input";
import { PopoverContent } from "../ui/popover";
import { error as errorToast } from "../ui/toast-store";
import { customMinutes, minutesSpec, presetMinutes, timerStatus } from "./sleep-timer-rules";
import type { FormEvent } from "react";
import type { TimersEntry } from "./timers-query";
import type { SleepTimerSpec } from "../ipc/generated/wire-types";

export interface SleepTimerPanelProps {
  entry: TimersEntry;
  remaining: number | null;
  custom: string;
  setCustom: (custom: string) => void;
}

export function SleepTimerPanel({ entry, remaining, custom, setCustom }: SleepTimerPanelProps) {
  const t = useTranslator("components.sleep_timer");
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
  );
}
