// The layout the page shows: the full window or a compact player. A change shows at once and
// reaches the core in order, each `set_layout_mode` after the one before has settled; a refused
// change leaves what the core reports (or the full window when even that cannot be read).
import { createStore, type StoreApi } from "zustand/vanilla";

import { layoutApi } from "./layout-api";
import { genericErrorKey, presentError } from "./present-error";
import type { LayoutMode } from "./generated/wire-types";

export const compactCycle: readonly LayoutMode[] = ["miniBar", "miniSquare", "miniStrip", "miniVisualizer"];

export const isCompactLayout = (mode: LayoutMode): boolean => mode !== "full";

/** The next compact layout of the cycle; a mode outside it is given back unchanged. */
export function nextCompactLayout(mode: LayoutMode): LayoutMode {
  const index = compactCycle.indexOf(mode);
  return index < 0 ? mode : (compactCycle[(index + 1) % compactCycle.length] ?? mode);
}

const compactStartModes: Readonly<Record<string, LayoutMode>> = {
  bar: "miniBar",
  square: "miniSquare",
  strip: "miniStrip",
  visualizer: "miniVisualizer",
};

/** The compact layout `general.compactStart` opens; null for "last_used" (or anything else). */
export function defaultMiniFor(compactStart: unknown): LayoutMode | null {
  return typeof compactStart === "string" && Object.hasOwn(compactStartModes, compactStart) ? (compactStartModes[compactStart] ?? null) : null;
}

export interface LayoutModeState {
  layout: LayoutMode;
  lastMini: LayoutMode;
  defaultMini: LayoutMode | null;
  setLayout: (mode: LayoutMode) => Promise<void>;
  setDefaultMini: (mode: LayoutMode | null) => void;
  toggleCompact: () => Promise<void>;
  enterCompact: () => Promise<void>;
  hydrate: () => Promise<void>;
}

export type LayoutModeStore = StoreApi<LayoutModeState>;

export function createLayoutModeStore(api: typeof layoutApi = layoutApi): LayoutModeStore {
  let pending: Promise<void> = Promise.resolve();

  return createStore<LayoutModeState>((set, get) => {
    const send = async (mode: LayoutMode) => {
      try {
        const answer = await api.setLayoutMode(mode);
        set({ lastMini: answer.lastMini });
      } catch (error) {
        try {
          const state = await api.getLayoutState();
          set({ layout: state.mode, lastMini: state.lastMini });
        } catch {
          set({ layout: "full" });
        }
        presentError(error, { key: genericErrorKey });
      }
    };

    const openCompact = () => {
      const { defaultMini, lastMini } = get();
      return get().setLayout(defaultMini ?? lastMini);
    };

    return {
      layout: "full",
      lastMini: "miniBar",
      defaultMini: null,
      setLayout: (mode) => {
        set(isCompactLayout(mode) ? { layout: mode, lastMini: mode } : { layout: mode });
        pending = pending.then(() => send(mode));
        return pending;
      },
      setDefaultMini: (mode) => set({ defaultMini: mode }),
      toggleCompact: () => (isCompactLayout(get().layout) ? get().setLayout("full") : openCompact()),
      enterCompact: () => (isCompactLayout(get().layout) ? Promise.resolve() : openCompact()),
      hydrate: async () => {
        try {
          const state = await api.getLayoutState();
          set({ layout: state.mode, lastMini: state.lastMini });
        } catch {
          // The page keeps the full window; the core restores its own layout.
        }
      },
    };
  });
}

/** The page's one layout mode store. */
export const layoutModeStore = createLayoutModeStore();
