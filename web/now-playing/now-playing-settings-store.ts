// How the now-playing view looks, kept in the page's local storage: the layout, the disc style
// and the two visualizer switches. A stored state keeps only the values it may hold; one of
// another version (or of none) is laid over the defaults and written back as this version.
import { createJSONStorage, persist, type StateStorage } from "zustand/middleware";
import { createStore } from "zustand/vanilla";

export const nowPlayingLayouts = ["artwork", "vinyl", "lyrics", "visualizer"] as const;
export type NowPlayingLayout = (typeof nowPlayingLayouts)[number];

export const discStyles = ["spinning", "peeking", "cover_only"] as const;
export type DiscStyle = (typeof discStyles)[number];

export interface NowPlayingSettingsFields {
  layout: NowPlayingLayout;
  infoVisualizerEnabled: boolean;
  backgroundVisualizerEnabled: boolean;
  discStyle: DiscStyle;
}

interface NowPlayingSettingsState extends NowPlayingSettingsFields {
  setLayout: (layout: NowPlayingLayout) => void;
  setDiscStyle: (style: DiscStyle) => void;
  toggleInfoVisualizer: () => void;
  toggleBackgroundVisualizer: () => void;
}

export const nowPlayingSettingsStorageKey = "zuno-now-playing-settings";
export const nowPlayingSettingsVersion = 2;

export const defaultNowPlayingSettings: NowPlayingSettingsFields = {
  layout: "artwork",
  infoVisualizerEnabled: true,
  backgroundVisualizerEnabled: false,
  discStyle: "spinning",
};

const isLayout = (value: unknown): value is NowPlayingLayout => nowPlayingLayouts.includes(value as NowPlayingLayout);
const isDiscStyle = (value: unknown): value is DiscStyle => discStyles.includes(value as DiscStyle);
const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

/** The fields of a stored state that hold allowed values; the rest are dropped. */
export function sanitizeNowPlayingSettings(state: unknown): Partial<NowPlayingSettingsFields> {
  if (!isObject(state)) return {};
  const kept: Partial<NowPlayingSettingsFields> = {};
  if (isLayout(state.layout)) kept.layout = state.layout;
  if (isDiscStyle(state.discStyle)) kept.discStyle = state.discStyle;
  if (typeof state.infoVisualizerEnabled === "boolean") kept.infoVisualizerEnabled = state.infoVisualizerEnabled;
  if (typeof state.backgroundVisualizerEnabled === "boolean") kept.backgroundVisualizerEnabled = state.backgroundVisualizerEnabled;
  return kept;
}

/**
 * The stored document with its state sanitised, or nothing when there is none or it is not a
 * JSON object. A document without a version counts as version 0, so that it is migrated.
 */
export function readStoredNowPlayingSettings(text: string | null): string | null {
  if (text === null) return null;
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isObject(stored)) return null;
  const version = typeof stored.version === "number" ? stored.version : 0;
  return JSON.stringify({ state: sanitizeNowPlayingSettings(stored.state), version });
}

const checkedStorage: StateStorage = {
  getItem: (name) => readStoredNowPlayingSettings(globalThis.localStorage?.getItem(name) ?? null),
  setItem: (name, value) => globalThis.localStorage?.setItem(name, value),
  removeItem: (name) => globalThis.localStorage?.removeItem(name),
};

export function createNowPlayingSettingsStore(storage: StateStorage = checkedStorage) {
  return createStore<NowPlayingSettingsState>()(
    persist(
      (set, get) => ({
        ...defaultNowPlayingSettings,
        setLayout: (layout) => {
          if (isLayout(layout)) set({ layout });
        },
        setDiscStyle: (discStyle) => {
          if (isDiscStyle(discStyle)) set({ discStyle });
        },
        toggleInfoVisualizer: () => set({ infoVisualizerEnabled: !get().infoVisualizerEnabled }),
        toggleBackgroundVisualizer: () => set({ backgroundVisualizerEnabled: !get().backgroundVisualizerEnabled }),
      }),
      {
        name: nowPlayingSettingsStorageKey,
        version: nowPlayingSettingsVersion,
        storage: createJSONStorage(() => storage),
        // The stored state is already sanitised: an older one is laid over the defaults as it is.
        migrate: (state) => ({ ...defaultNowPlayingSettings, ...sanitizeNowPlayingSettings(state) }),
        partialize: ({ layout, infoVisualizerEnabled, backgroundVisualizerEnabled, discStyle }) => ({ layout, infoVisualizerEnabled, backgroundVisualizerEnabled, discStyle }),
      },
    ),
  );
}

export const nowPlayingSettingsStore = createNowPlayingSettingsStore();
