// The equaliser's save pace while a band is dragged: the first movement is saved at once, later
// ones at most once per interval (the last one waits on a timer for the interval to end), and the
// release saves at once. A value equal to the last one saved is not sent again.
export const equalizerSaveIntervalMs = 150;

export interface SaveThrottleOptions<T> {
  intervalMs: number;
  send: (value: T) => void;
  same: (a: T, b: T) => boolean;
  now?: () => number;
}

export class SaveThrottle<T> {
  private lastSaved: T | null = null;
  private lastSaveAt = Number.NEGATIVE_INFINITY;
  private timer: ReturnType<typeof setTimeout> | undefined;
  private waiting: T | null = null;
  private readonly now: () => number;

  constructor(private readonly options: SaveThrottleOptions<T>) {
    this.now = options.now ?? (() => performance.now());
  }

  /** A movement while dragging: saved now when the interval has passed, else when it ends. */
  move(value: T): void {
    this.cancel();
    const wait = this.lastSaveAt + this.options.intervalMs - this.now();
    if (wait <= 0) {
      this.save(value);
      return;
    }
    this.waiting = value;
    this.timer = setTimeout(() => {
      this.timer = undefined;
      const due = this.waiting;
      this.waiting = null;
      if (due !== null) this.save(due);
    }, wait);
  }

  /** The release: saved at once (unless it is what was saved last). */
  commit(value: T): void {
    this.cancel();
    this.save(value);
  }

  /** Drops a waiting save. */
  cancel(): void {
    clearTimeout(this.timer);
    this.timer = undefined;
    this.waiting = null;
  }

  /** Sends a waiting save now (the section is going away). */
  flush(): void {
    const due = this.waiting;
    this.cancel();
    if (due !== null) this.save(due);
  }

  /** Forgets the last save, so the same value is sent again (another preset was chosen). */
  forget(): void {
    this.cancel();
    this.lastSaved = null;
  }

  private save(value: T): void {
    if (this.lastSaved !== null && this.options.same(this.lastSaved, value)) return;
    this.lastSaved = value;
    this.lastSaveAt = this.now();
    this.options.send(value);
  }
}
