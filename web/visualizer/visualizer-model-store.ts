// Which style shows where and each style's settings, kept in the page's local storage. Stored
// fields are laid over the defaults as they are: the resolvers check every value they read. A
// stored text that is not JSON, or whose `state` is not an object, counts as nothing stored.
import { createJSONStorage, persist, type StateStorage } from "zustand/middleware";
import { createStore } from "zustand/vanilla";

import { visualizerPlacements, type PresetSettingValue, type VisualizerPlacement } from "./preset-types";

export interface VisualizerModelFields {
  selectedModelId: string | null;
  presetSettings: Record<string, Record<string, unknown>>;
  placementPresets: Partial<Record<VisualizerPlacement, string>>;
  playerBarSpectrum: boolean;
}

interface VisualizerModelState extends VisualizerModelFields {
  setModel: (presetId: string) => void;
  setPresetSetting: (presetId: string, key: string, value: PresetSettingValue) => void;
  resetPresetSettings: (presetId: string) => void;
  setPlacementPreset: (placement: VisualizerPlacement, presetId: string | null) => void;
  setPlayerBarSpectrum: (on: boolean) => void;
}

export const visualizerModelStorageKey = "zuno-visualizer-model";
const storedVersion = 0;

export const defaultVisualizerModel: VisualizerModelFields = {
  selectedModelId: null,
  presetSettings: {},
  placementPresets: {},
  playerBarSpectrum: false,
};

export const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** The stored document when it is one of this version with an object `state`, else nothing. */
export function readStoredVisualizerModel(text: string | null): string | null {
  if (text === null) return null;
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isPlainObject(stored) || stored.version !== storedVersion || !isPlainObject(stored.state)) return null;
  return text;
}

const checkedStorage: StateStorage = {
  getItem: (name) => readStoredVisualizerModel(globalThis.localStorage?.getItem(name) ?? null),
  setItem: (name, value) => globalThis.localStorage?.setItem(name, value),
  removeItem: (name) => globalThis.localStorage?.removeItem(name),
};

const without = (map: Record<string, unknown>, key: string): Record<string, unknown> =>
  Object.fromEntries(Object.entries(map).filter(([name]) => name !== key));

const objectOrEmpty = (value: unknown): Record<string, unknown> => (isPlainObject(value) ? value : {});

export function createVisualizerModelStore(storage: StateStorage = checkedStorage) {
  return createStore<VisualizerModelState>()(
    persist(
      (set, get) => ({
        ...defaultVisualizerModel,
        setModel: (selectedModelId) => set({ selectedModelId }),
        setPresetSetting: (presetId, key, value) => {
          const all = objectOrEmpty(get().presetSettings);
          set({ presetSettings: { ...all, [presetId]: { ...objectOrEmpty(all[presetId]), [key]: value } } as VisualizerModelFields["presetSettings"] });
        },
        resetPresetSettings: (presetId) => {
          set({ presetSettings: without(objectOrEmpty(get().presetSettings), presetId) as VisualizerModelFields["presetSettings"] });
        },
        setPlacementPreset: (placement, presetId) => {
          if (!visualizerPlacements.includes(placement)) return;
          const rest = without(objectOrEmpty(get().placementPresets), placement);
          set({ placementPresets: (presetId === null ? rest : { ...rest, [placement]: presetId }) as VisualizerModelFields["placementPresets"] });
        },
        setPlayerBarSpectrum: (on) => set({ playerBarSpectrum: on === true }),
      }),
      {
        name: visualizerModelStorageKey,
        version: storedVersion,
        storage: createJSONStorage(() => storage),
        partialize: ({ selectedModelId, presetSettings, placementPresets, playerBarSpectrum }) => ({ selectedModelId, presetSettings, placementPresets, playerBarSpectrum }),
      },
    ),
  );
}

export const visualizerModelStore = createVisualizerModelStore();
