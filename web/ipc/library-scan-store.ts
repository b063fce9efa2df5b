// The library scan as the page shows it (fed by the scan events while the root is mounted), and
// the choice of the library folder.
import type { QueryClient } from "@tanstack/react-query";
import { createStore, type StoreApi } from "zustand/vanilla";

import type { Unsubscribe } from "./app-events";
import { libraryApi } from "./library-api";
import { presentError } from "./present-error";
import { queryClient } from "./query-client";
import { queryKeys } from "./query-keys";
import type { LibraryScanProgress } from "./generated/wire-types";

export interface LibraryScanState {
  scanProgress: LibraryScanProgress | null;
  isSelecting: boolean;
  isScanning: boolean;
  error: string | null;
  /** Subscribes the scan events; gives back their unsubscribe. */
  init: () => Unsubscribe;
  selectFolder: () => Promise<void>;
  clearError: () => void;
}

export type LibraryScanStore = StoreApi<LibraryScanState>;

export function createLibraryScanStore(api: typeof libraryApi = libraryApi, client: QueryClient = queryClient): LibraryScanStore {
  // Counts the scan ends seen, so a choice whose scan ended before its answer came back does not
  // mark a scan that is already over as running.
  let completions = 0;
  return createStore<LibraryScanState>((set) => ({
    scanProgress: null,
    isSelecting: false,
    isScanning: false,
    error: null,
    init: () => {
      const stopProgress = api.onScanProgress((progress) => set({ isScanning: true, scanProgress: progress }));
      const stopComplete = api.onScanComplete((progress) => {
        completions += 1;
        set({ isScanning: false, scanProgress: progress });
      });
      return () => {
        stopProgress();
        stopComplete();
      };
    },
    selectFolder: async () => {
      set({ isSelecting: true, error: null });
      const completionsBefore = completions;
      try {
        const path = await api.selectLibraryFolder();
        if (path === null || path === undefined) return;
        client.setQueryData(queryKeys.library.path(), path);
        if (completions === completionsBefore) set({ isScanning: true, scanProgress: null, error: null });
      } catch (error) {
        set({ error: presentError(error, { key: "stores.library_store.select_folder_failed" }) });
      } finally {
        set({ isSelecting: false });
      }
    },
    clearError: () => set({ error: null }),
  }));
}

/** The page's one library scan store. */
export const libraryScanStore = createLibraryScanStore();
