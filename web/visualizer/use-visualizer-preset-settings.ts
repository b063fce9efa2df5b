// One style's resolved settings from the model store, with a setter of one key and a reset.
import { useCallback, useMemo } from "react";
import { useStore } from "zustand";

import { resolvePresetSettings } from "./resolve-preset-settings";
import { visualizerModelStore } from "./visualizer-model-store";
import type { PresetSettingValue, ResolvedPresetSettings, VisualizerPreset } from "./preset-types";

export interface PresetSettingsHandle {
  settings: ResolvedPresetSettings;
  set: (key: string, value: PresetSettingValue) => void;
  reset: () => void;
}

export function useVisualizerPresetSettings(preset: VisualizerPreset): PresetSettingsHandle {
  const stored = useStore(visualizerModelStore, (state) => (state.presetSettings as Record<string, unknown> | null | undefined)?.[preset.id]);
  const settings = useMemo(() => resolvePresetSettings(preset.schema, stored), [preset.schema, stored]);
  const set = useCallback((key: string, value: PresetSettingValue) => visualizerModelStore.getState().setPresetSetting(preset.id, key, value), [preset.id]);
  const reset = useCallback(() => visualizerModelStore.getState().resetPresetSettings(preset.id), [preset.id]);
  return { settings, set, reset };
}
