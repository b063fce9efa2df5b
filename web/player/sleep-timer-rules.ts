// The sleep timer's texts and numbers: what remains now, how it reads, the presets, and the
// custom minutes the field accepts.
import { translate } from "../i18n/translate";
import type { TimersEntry } from "./timers-query";
import type { SleepTimerSpec } from "../ipc/generated/wire-types";

export const countdownTickMs = 1000;
export const presetMinutes = [15, 30, 45, 60, 90] as const;
export const customMinutesMax = 720;

/** What remains of a counting timer at `now`, never below 0; null when nothing counts. */
export function remainingMs({ state, receivedAt }: TimersEntry, now: number): number | null {
  const left = state.sleep?.remainingMs;
  if (left === null || left === undefined) return null;
  return Math.max(0, left - Math.max(0, now - receivedAt));
}

/** m:ss with the seconds rounded (90 minutes read 90:00). */
export function formatRemaining(ms: number): string {
  const seconds = Math.round(ms / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

const key = (name: string) => `components.sleep_timer.${name}`;

export function timerButtonLabel(entry: TimersEntry, remaining: number | null): string {
  if (remaining !== null) return translate(key("button_title_active"), { remaining: formatRemaining(remaining) });
  if (entry.state.stopAfterCurrent) return translate(key("button_title_stop_after"));
  return translate(key("button_title"));
}

/** The status line under the heading; empty without a timer. */
export function timerStatus(entry: TimersEntry, remaining: number | null): string {
  const sleep = entry.state.sleep;
  if (!sleep) return "";
  if (sleep.spec.kind === "end_of_track") return translate(key("status_end_of_track"));
  if (sleep.spec.kind === "end_of_queue") return translate(key("status_end_of_queue"));
  if (remaining === null) return "";
  return translate(key(sleep.fading ? "status_fading" : "status_remaining"), { remaining: formatRemaining(remaining) });
}

export const minutesSpec = (minutes: number): SleepTimerSpec => ({ kind: "duration", durationMs: minutes * 60_000 });

/** The minutes typed in the custom field: a whole number from 1 to 720, else null. */
export function customMinutes(text: string): number | null {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return null;
  const minutes = Number(trimmed);
  return minutes >= 1 && minutes <= customMinutesMax ? minutes : null;
}
