// The core's monotonic clock (the engine's `atMonotonicMs`, milliseconds from the program's own
// origin) on the page's `performance.now()`. Both count the system's monotonic time from
// different origins, so one offset maps the one onto the other. Each `get_audio_state` answer
// bounds that offset from below: its stamp is never earlier than the moment the page asked (the
// engine stamps a position that has yet to start running with the moment it will). The best
// bound is kept, from the answer taken soonest after its asking. A stamp of 0 is no time.

export interface CoreClock {
  /** Takes an answer stamped `atMonotonicMs` to a request the page sent at `sentAt`. */
  noteReading: (sentAt: number, atMonotonicMs: number) => void;
  /** The page's time of a core stamp, or null for no stamp or before any reading. */
  pageTime: (atMonotonicMs: number) => number | null;
}

export function createCoreClock(): CoreClock {
  let offset: number | null = null;
  return {
    noteReading: (sentAt, atMonotonicMs) => {
      if (atMonotonicMs <= 0) return;
      const bound = sentAt - atMonotonicMs;
      if (offset === null || bound > offset) offset = bound;
    },
    pageTime: (atMonotonicMs) => (offset === null || atMonotonicMs <= 0 ? null : atMonotonicMs + offset),
  };
}
