// The one action listening for keys in the Shortcuts tab, shared by its two sections.
export interface CaptureTarget {
  scope: "app" | "global";
  actionId: string;
}

export interface CaptureControl {
  target: CaptureTarget | null;
  /** Starts listening for this action (clearing its problem and announcing it). */
  start: (target: CaptureTarget) => void;
  /** Stops listening; the announcement is cleared. */
  end: () => void;
  /** Stops listening after a save, announcing the saved keys. */
  saved: (announcement: string) => void;
}
