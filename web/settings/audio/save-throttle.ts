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
  private sentTimer: ReturnType<typeof setTimeout> | undefined;
  private waiting: T | null = null;
  private readonly now: () => number;

  constructor(private readonly options: SaveThrottleOptions<T>) {
    this.now = options.now ?? (() => performance.now());
  }

  /** A movement while dragging: saved now when the interval has passed, else when it ends. */
  move(value: T): void {
    this.cancel();
    this.waiting = value;
    this.saveWhenDue();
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

  // The waiting value, once the interval since the last save has passed (checked again when the
  // timer fires: the last save's time may have moved on meanwhile).
  private saveWhenDue(): void {
    const wait = this.lastSaveAt + this.options.intervalMs - this.now();
    if (wait > 0) {
      this.timer = setTimeout(() => {
        this.timer = undefined;
        this.saveWhenDue();
      }, wait);
      return;
    }
    const due = this.waiting;
    this.waiting = null;
    if (due !== null) this.save(due);
  }

  private save(value: T): void {
    if (this.lastSaved !== null && this.options.same(this.lastSaved, value)) return;
    this.lastSaved = value;
    this.lastSaveAt = this.now();
    this.options.send(value);
    // A send leaves the page only after the work its own task still has queued (the drawing the
    // same movement asked for), so the interval counts from the end of that task: two saves then
    // never reach the core closer together than the interval.
    clearTimeout(this.sentTimer);
    this.sentTimer = setTimeout(() => {
      this.lastSaveAt = Math.max(this.lastSaveAt, this.now());
    }, 0);
  }
}
