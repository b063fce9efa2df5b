// The window's layout: the full window or a compact player. A change takes effect at once and
// reaches the core in order, each `set_layout_mode` after the one before has settled; the first
// one of a quiet moment leaves in the same task as the key or click, before the page draws
// anything. What the page draws (`shown`) follows at once into a compact layout; on the way back
// it keeps the compact player until the window has its new size (or a short wait found none), so
// the shell is laid out once, at the full size, rather than at the compact player's size and
// again when the core's resize arrives. A refused change leaves what the core reports (or the
// full window when even that cannot be read).
import { createStore, type StoreApi } from "zustand/vanilla";

import { layoutApi } from "./layout-api";
import { genericErrorKey, presentError } from "./present-error";
import type { LayoutMode } from "./generated/wire-types";
import { whenViewportResized } from "./viewport-resize";

/** How long the way back to the full window waits for the window's new size before it shows the
 * shell at whatever size the window has (a window manager may keep the size, or the compact
 * window may already be as large as the full one). */
export const fullWindowSizeWaitMs = 400;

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
  /** What the page draws: `layout`, but for the compact layout kept while the full window waits
   * for the window's size. */
  shown: LayoutMode;
  lastMini: LayoutMode;
  defaultMini: LayoutMode | null;
  setLayout: (mode: LayoutMode) => Promise<void>;
  setDefaultMini: (mode: LayoutMode | null) => void;
  toggleCompact: () => Promise<void>;
  enterCompact: () => Promise<void>;
  hydrate: () => Promise<void>;
}

export type LayoutModeStore = StoreApi<LayoutModeState>;

/** Resolves once the window has taken its new size (or the wait is over or aborted). */
export type WindowSizeWait = (capMs: number, signal: AbortSignal) => Promise<void>;

export function createLayoutModeStore(api: typeof layoutApi = layoutApi, waitForSize: WindowSizeWait = whenViewportResized): LayoutModeStore {
  let pending: Promise<void> = Promise.resolve();
  let inFlight = 0;
  // The full window's wait for the window's size.
  let showing: AbortController | null = null;

  return createStore<LayoutModeState>((set, get) => {
    const stopShowing = () => {
      showing?.abort();
      showing = null;
    };
    // What the core reports replaces what the page asked for.
    const takeCore = (mode: LayoutMode, lastMini?: LayoutMode) => {
      stopShowing();
      set(lastMini === undefined ? { layout: mode, shown: mode } : { layout: mode, shown: mode, lastMini });
    };

    const send = async (mode: LayoutMode) => {
      try {
        const answer = await api.setLayoutMode(mode);
        set({ lastMini: answer.lastMini });
      } catch (error) {
        try {
          const state = await api.getLayoutState();
          takeCore(state.mode, state.lastMini);
        } catch {
          takeCore("full");
        }
        presentError(error, { key: genericErrorKey });
      }
    };

    // With nothing in flight the call leaves now, in the caller's task; otherwise after the last.
    const enqueue = (mode: LayoutMode) => {
      inFlight += 1;
      const run = () =>
        send(mode).finally(() => {
          inFlight -= 1;
        });
      pending = inFlight === 1 ? run() : pending.then(run);
      return pending;
    };

    const showFullWhenSized = () => {
      const wait = new AbortController();
      showing = wait;
      void waitForSize(fullWindowSizeWaitMs, wait.signal).then(() => {
        if (showing !== wait) return;
        showing = null;
        set({ shown: "full" });
      });
    };

    const openCompact = () => {
      const { defaultMini, lastMini } = get();
      return get().setLayout(defaultMini ?? lastMini);
    };

    return {
      layout: "full",
      shown: "full",
      lastMini: "miniBar",
      defaultMini: null,
      setLayout: (mode) => {
        stopShowing();
        const sent = enqueue(mode);
        if (isCompactLayout(mode)) set({ layout: mode, shown: mode, lastMini: mode });
        else if (isCompactLayout(get().shown)) {
          set({ layout: mode });
          showFullWhenSized();
        } else set({ layout: mode, shown: mode });
        return sent;
      },
      setDefaultMini: (mode) => set({ defaultMini: mode }),
      toggleCompact: () => (isCompactLayout(get().layout) ? get().setLayout("full") : openCompact()),
      enterCompact: () => (isCompactLayout(get().layout) ? Promise.resolve() : openCompact()),
      hydrate: async () => {
        try {
          const state = await api.getLayoutState();
          takeCore(state.mode, state.lastMini);
        } catch {
          // The page keeps the full window; the core restores its own layout.
        }
      },
    };
  });
}

/** The page's one layout mode store. */
export const layoutModeStore = createLayoutModeStore();
