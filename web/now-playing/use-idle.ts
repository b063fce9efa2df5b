// The now-playing view's idle state: any pointer, key or wheel event on the window makes it
// active and restarts the timer; when the timer fires while a bar is held, it starts again.
import { useEffect, useState, type RefObject } from "react";

import { idleActivityEvents, idleDelayMs, isHeld } from "./idle-rules";

export function useIdle(enabled: boolean, bars: readonly RefObject<HTMLElement | null>[]): boolean {
  const [idle, setIdle] = useState(false);
  useEffect(() => {
    if (!enabled) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const fire = () => {
      if (bars.some((bar) => bar.current && isHeld(bar.current))) {
        timer = setTimeout(fire, idleDelayMs);
        return;
      }
      setIdle(true);
    };
    const onActivity = () => {
      setIdle(false);
      clearTimeout(timer);
      timer = setTimeout(fire, idleDelayMs);
    };
    for (const name of idleActivityEvents) window.addEventListener(name, onActivity, { passive: true, capture: true });
    timer = setTimeout(fire, idleDelayMs);
    return () => {
      clearTimeout(timer);
      setIdle(false);
      for (const name of idleActivityEvents) window.removeEventListener(name, onActivity, { capture: true });
    };
    // The bars are refs made once by the view.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [enabled]);
  return enabled && idle;
}
