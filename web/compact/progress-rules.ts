// The compact players' position rules: where a committed slider value seeks, and how much of the
// thin progress line is filled.

/** The position a slider commit at `percent` seeks to: that share of the duration, rounded. */
export const seekPositionFor = (percent: number, durationMs: number): number => Math.round((percent / 100) * durationMs);

/** The slider's value: the progress in percent, never past 100. */
export const sliderPercent = (percent: number): number => Math.min(100, percent);

/** The filled share of the progress line, held to 0..100. */
export const linePercent = (percent: number): number => Math.min(100, Math.max(0, Number.isFinite(percent) ? percent : 0));
