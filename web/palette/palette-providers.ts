// The page-wide registry of the palette's sections. A provider answers a query with items, at
// once or as a promise; any screen may add one while it is mounted.
import type { ReactNode } from "react";
import { createStore } from "zustand/vanilla";

export interface PaletteItem {
  id: string;
  label: string;
  description?: string;
  icon?: ReactNode;
  /** A binding in canonical form, shown as key caps. */
  binding?: string;
  run: () => void | Promise<unknown>;
}

export type PaletteAnswer = readonly PaletteItem[] | Promise<readonly PaletteItem[]>;

export interface PaletteProvider {
  id: string;
  /** Catalogue key of the section's heading. */
  groupLabel: string;
  /** Sections are shown in ascending order. */
  order: number;
  getItems: (query: string, signal: AbortSignal) => PaletteAnswer;
}

interface ProviderRegistry {
  providers: ReadonlyMap<string, PaletteProvider>;
}

export const paletteProviderRegistry = createStore<ProviderRegistry>(() => ({ providers: new Map() }));

/** Adds the provider under its id; the procedure given back removes it only while it is still this one. */
export function registerPaletteProvider(provider: PaletteProvider): () => void {
  const next = new Map(paletteProviderRegistry.getState().providers);
  next.set(provider.id, provider);
  paletteProviderRegistry.setState({ providers: next });
  return () => {
    const current = paletteProviderRegistry.getState().providers;
    if (current.get(provider.id) !== provider) return;
    const kept = new Map(current);
    kept.delete(provider.id);
    paletteProviderRegistry.setState({ providers: kept });
  };
}

/** The registered providers in ascending order. */
export function orderedProviders(providers: ReadonlyMap<string, PaletteProvider>): PaletteProvider[] {
  return Array.from(providers.values()).sort((a, b) => a.order - b.order);
}
