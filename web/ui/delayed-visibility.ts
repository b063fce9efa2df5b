// A busy indicator that waits before it shows, so quick loads never flash one, and once shown
// stays long enough to be read.
import { useEffect, useState } from "react";

export const busyIndicatorDelayMs = 150;
export const busyIndicatorMinimumMs = 350;

/** The rule behind `useDelayedVisibility`, on the page's timers. */
export class DelayedVisibility {
  private busy = false;
  private shown = false;
  private shownAt = 0;
  private timer: ReturnType<typeof setTimeout> | undefined;

  constructor(
    private readonly onChange: (shown: boolean) => void,
    private readonly delay = busyIndicatorDelayMs,
    private readonly minimum = busyIndicatorMinimumMs,
  ) {}

  get visible(): boolean {
    return this.shown;
  }

  setBusy(busy: boolean): void {
    if (busy === this.busy) return;
    this.busy = busy;
    clearTimeout(this.timer);
    this.timer = undefined;
    if (busy) {
      if (!this.shown) this.timer = setTimeout(() => this.show(), this.delay);
      return;
    }
    if (!this.shown) return;
    const left = this.shownAt + this.minimum - Date.now();
    if (left <= 0) this.hide();
    else this.timer = setTimeout(() => this.hide(), left);
  }

  dispose(): void {
    clearTimeout(this.timer);
  }

  private show(): void {
    this.timer = undefined;
    this.shown = true;
    this.shownAt = Date.now();
    this.onChange(true);
  }

  private hide(): void {
    this.timer = undefined;
    this.shown = false;
    this.onChange(false);
  }
}

export function useDelayedVisibility(busy: boolean, delay = busyIndicatorDelayMs, minimum = busyIndicatorMinimumMs): boolean {
  const [shown, setShown] = useState(false);
  const [rule] = useState(() => new DelayedVisibility(setShown, delay, minimum));
  useEffect(() => {
    rule.setBusy(busy);
  }, [rule, busy]);
  useEffect(() => () => rule.dispose(), [rule]);
  return shown;
}
