import { describe, expect, it } from "vitest";

import { customMinutes, remainingMs, timerButtonLabel, timerStatus } from "./sleep-timer-rules";
import type { SleepTimerState } from "../ipc/generated/wire-types";

const entry = (sleep: SleepTimerState | null, stopAfterCurrent = false, receivedAt = 1000) => ({ state: { stopAfterCurrent, sleep }, receivedAt });
const duration = (remaining: number | null, fading = false): SleepTimerState => ({ spec: { kind: "duration", durationMs: 900_000 }, remainingMs: remaining, fading });

describe("custom minutes", () => {
  it.each([
    ["0", null, "below one minute"],
    ["721", null, "above twelve hours"],
    ["1.5", null, "not whole"],
    ["", null, "empty"],
    ["-5", null, "negative"],
    ["1", 1, "the smallest"],
    ["720", 720, "the largest: 43,200,000 ms"],
    [" 30 ", 30, "spaces around are fine"],
  ])("%j gives %s (%s)", (text, minutes) => {
    expect(customMinutes(text)).toBe(minutes);
  });
});

describe("the timer's texts", () => {
  it.each([
    ["a counting timer, 2.5 s after it arrived", entry(duration(62_500)), 3500, 60_000, "Sleep timer: 1:00", "Pauses in 1:00"],
    ["a fading timer", entry(duration(8_000, true)), 1000, 8_000, "Sleep timer: 0:08", "Fading out, pausing in 0:08"],
    ["a timer past its time reads 0", entry(duration(1_000)), 10_000, 0, "Sleep timer: 0:00", "Pauses in 0:00"],
    ["90 minutes read in minutes", entry(duration(5_400_000)), 1000, 5_400_000, "Sleep timer: 90:00", "Pauses in 90:00"],
    ["end of track", entry({ spec: { kind: "end_of_track" }, remainingMs: null, fading: false }), 1000, null, "Sleep timer and stop", "Pauses when this track ends"],
    ["end of queue with stop-after-current", entry({ spec: { kind: "end_of_queue" }, remainingMs: null, fading: false }, true), 1000, null, "Stop after this track", "Pauses when the queue ends"],
    ["nothing set", entry(null), 1000, null, "Sleep timer and stop", ""],
  ] as const)("%s", (_why, timers, now, remaining, label, status) => {
    expect(remainingMs(timers, now)).toBe(remaining);
    expect(timerButtonLabel(timers, remaining)).toBe(label);
    expect(timerStatus(timers, remaining)).toBe(status);
  });
});
