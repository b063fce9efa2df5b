// Reads a drawer's setting, falling back to its default when the stored value is missing, of the
// wrong type, or (for numbers) not finite.
export const numberSetting = (value: unknown, fallback: number): number => (typeof value === "number" && Number.isFinite(value) ? value : fallback);
export const toggleSetting = (value: unknown, fallback: boolean): boolean => (typeof value === "boolean" ? value : fallback);
