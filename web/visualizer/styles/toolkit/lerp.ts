export const lerp = (a: number, b: number, t: number): number => a * (1 - t) + b * t;

export const clamp01 = (value: number): number => Math.min(1, Math.max(0, value));
