// The now-playing view's background, kept in the page's local storage: which picture (the
// playing cover, an imported one, or none) and how it is blurred, saturated and faded. Stored
// fields are laid over the defaults as they are; a stored text that is not JSON, or whose
// `state` is not an object, counts as nothing stored.
import { createJSONStorage, persist, type StateStorage } from "zustand/middleware";
import { createStore } from "zustand/vanilla";

import { genericErrorKey, presentError } from "../ipc/present-error";
import { nowPlayingApi } from "./now-playing-api";

export type BackgroundType = "cover" | "custom" | "none";

export interface BackgroundFields {
  type: BackgroundType;
  customImageId: string | null;
  /** Pixels. */
  blur: number;
  /** Percent, 0 to 100. */
  opacity: number;
  /** Percent, 0 to 200; 100 leaves the colours as they are. */
  saturation: number;
}

interface BackgroundState extends BackgroundFields {
  setType: (type: BackgroundType) => void;
  setCustomImageId: (id: string | null) => void;
  setBlur: (blur: number) => void;
  setOpacity: (opacity: number) => void;
  setSaturation: (saturation: number) => void;
  /** Asks the core for a picture; a cancelled dialog changes nothing, a failure is shown. */
  selectCustomBackground: () => Promise<void>;
}

export const backgroundStorageKey = "zuno-background-settings";
const storedVersion = 0;

export const defaultBackground: BackgroundFields = { type: "cover", customImageId: null, blur: 32, opacity: 35, saturation: 150 };

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

/** The stored document when it is one of this version with an object `state`, else nothing. */
export function readStoredBackground(text: string | null): string | null {
  if (text === null) return null;
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isObject(stored) || stored.version !== storedVersion || !isObject(stored.state)) return null;
  return text;
}

const checkedStorage: StateStorage = {
  getItem: (name) => readStoredBackground(globalThis.localStorage?.getItem(name) ?? null),
  setItem: (name, value) => globalThis.localStorage?.setItem(name, value),
  removeItem: (name) => globalThis.localStorage?.removeItem(name),
};

export interface BackgroundStoreDeps {
  storage?: StateStorage;
  api?: Pick<typeof nowPlayingApi, "selectCustomBackground">;
}

export function createBackgroundStore({ storage = checkedStorage, api = nowPlayingApi }: BackgroundStoreDeps = {}) {
  return createStore<BackgroundState>()(
    persist(
      (set) => ({
        ...defaultBackground,
        setType: (type) => set({ type }),
        setCustomImageId: (customImageId) => set({ customImageId }),
        setBlur: (blur) => set({ blur }),
        setOpacity: (opacity) => set({ opacity }),
        setSaturation: (saturation) => set({ saturation }),
        selectCustomBackground: async () => {
          try {
            const id = await api.selectCustomBackground();
            if (id !== null) set({ customImageId: id, type: "custom" });
          } catch (error) {
            presentError(error, { key: genericErrorKey });
          }
        },
      }),
      {
        name: backgroundStorageKey,
        version: storedVersion,
        storage: createJSONStorage(() => storage),
        partialize: ({ type, customImageId, blur, opacity, saturation }) => ({ type, customImageId, blur, opacity, saturation }),
      },
    ),
  );
}

export const backgroundStore = createBackgroundStore();
