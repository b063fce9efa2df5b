// A style's settings as drawn: each stored value that is valid for its schema entry (ranges
// snapped to their step and clamped), else the entry's default.
import { isPlainObject } from "./visualizer-model-store";
import type { PresetSettingEntry, PresetSettingValue, RangeSetting, ResolvedPresetSettings } from "./preset-types";

export function snapRangeValue(entry: RangeSetting, value: number): number {
  let snapped = value;
  if (entry.step > 0) snapped = Number((entry.min + Math.round((value - entry.min) / entry.step) * entry.step).toFixed(10));
  return Math.min(entry.max, Math.max(entry.min, snapped));
}

function resolveEntry(entry: PresetSettingEntry, value: unknown): PresetSettingValue {
  switch (entry.type) {
    case "range":
      return typeof value === "number" && Number.isFinite(value) ? snapRangeValue(entry, value) : entry.default;
    case "toggle":
      return typeof value === "boolean" ? value : entry.default;
    case "select":
      return typeof value === "string" && entry.options.some((option) => option.value === value) ? value : entry.default;
  }
}

export function resolvePresetSettings(schema: readonly PresetSettingEntry[], stored: unknown): ResolvedPresetSettings {
  const values = isPlainObject(stored) ? stored : {};
  const resolved: Record<string, PresetSettingValue> = {};
  for (const entry of schema) resolved[entry.key] = resolveEntry(entry, Object.hasOwn(values, entry.key) ? values[entry.key] : undefined);
  return resolved;
}
