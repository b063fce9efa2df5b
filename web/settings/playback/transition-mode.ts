// Track transitions as the user sees them (off, crossfade, gapless) and the two playback keys they
// are stored in; the crossfade length shown and the one saved.
export const transitionModes = ["off", "fade", "gapless"] as const;
export type TransitionMode = (typeof transitionModes)[number];

export interface TransitionKeys {
  fadeEnabled: boolean;
  gaplessEnabled: boolean;
}

/** The mode the two keys show: crossfade wins over gapless; a missing gapless key reads true. */
export function shownTransitionMode({ fadeEnabled, gaplessEnabled }: { fadeEnabled?: boolean; gaplessEnabled?: boolean }): TransitionMode {
  if (fadeEnabled === true) return "fade";
  return (gaplessEnabled ?? true) ? "gapless" : "off";
}

/** What choosing a mode stores: a crossfade keeps albums gapless, off clears both. */
export function transitionKeys(mode: TransitionMode): TransitionKeys {
  switch (mode) {
    case "fade":
      return { fadeEnabled: true, gaplessEnabled: true };
    case "gapless":
      return { fadeEnabled: false, gaplessEnabled: true };
    case "off":
      return { fadeEnabled: false, gaplessEnabled: false };
  }
}

export const fadeDurationMinMs = 500;
export const fadeDurationMaxMs = 12_000;
export const fadeDurationStepMs = 500;
/** Shown while the stored length is missing or zero. */
export const fadeDurationFallbackMs = 3000;
/** How long the slider rests before its length is saved. */
export const fadeDurationSaveDelayMs = 300;

export function shownFadeDuration(stored: number | undefined): number {
  return stored === undefined || stored === 0 || !Number.isFinite(stored) ? fadeDurationFallbackMs : stored;
}

export function clampFadeDuration(ms: number): number {
  return Math.min(fadeDurationMaxMs, Math.max(fadeDurationMinMs, Math.round(ms)));
}
