// The crossfade length while the user moves its slider: shown at once, saved (clamped) once the
// slider has rested for 300 ms. A length still waiting when the section goes away is sent then;
// the transition cards take a waiting length into their own save.
import { useCallback, useEffect, useRef, useState } from "react";

import { clampFadeDuration, fadeDurationSaveDelayMs, shownFadeDuration } from "./transition-mode";

export interface FadeDuration {
  shown: number;
  move: (ms: number) => void;
  /** The waiting length, clamped, taken out of the timer (for a save that carries it). */
  take: () => number | undefined;
}

export function useFadeDuration(stored: number | undefined, save: (fadeDurationMs: number) => void): FadeDuration {
  const [draft, setDraft] = useState<number | null>(null);
  const waiting = useRef<number | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const latestSave = useRef(save);
  useEffect(() => {
    latestSave.current = save;
  });

  const take = useCallback(() => {
    clearTimeout(timer.current);
    timer.current = undefined;
    const due = waiting.current;
    waiting.current = null;
    // The cache shows the saved length from the save on, and the stored one again if it fails.
    setDraft(null);
    return due === null ? undefined : clampFadeDuration(due);
  }, []);

  const move = useCallback(
    (ms: number) => {
      setDraft(ms);
      waiting.current = ms;
      clearTimeout(timer.current);
      timer.current = setTimeout(() => {
        const due = take();
        if (due !== undefined) latestSave.current(due);
      }, fadeDurationSaveDelayMs);
    },
    [take],
  );

  useEffect(
    () => () => {
      clearTimeout(timer.current);
      const due = waiting.current;
      waiting.current = null;
      if (due !== null) latestSave.current(clampFadeDuration(due));
    },
    [],
  );

  return { shown: draft ?? shownFadeDuration(stored), move, take };
}
