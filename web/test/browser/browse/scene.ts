// The catalogue a browse test starts with, set on the fake core before the page's first request.
import type { Page } from "@playwright/test";

import type { FakeCore } from "../../fake-core/fake-core";

export interface CatalogueScene {
  tracks?: number;
  albums?: number;
  artists?: number;
  /** No library folder at all. */
  noRoots?: boolean;
  /** Album rows changed from their generated form, by id. */
  albumChanges?: Record<number, Record<string, unknown>>;
  unavailableAlbums?: number[];
  genres?: Record<string, unknown>[];
  years?: Record<string, unknown>[];
  /** Album and artist page answers changed from their generated form, by id. */
  albumPages?: Record<number, Record<string, unknown>>;
  artistPages?: Record<number, Record<string, unknown>>;
  /** Home's "Continue listening": generated albums and artists and stored playlists, by id. */
  continueListening?: { kind: "album" | "artist" | "playlist"; id: number }[];
}

export async function catalogueScene(page: Page, scene: CatalogueScene) {
  await page.addInitScript((s: CatalogueScene) => {
    const state = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state;
    state.trackLibrary.count = s.tracks ?? 0;
    state.catalogue.albumCount = s.albums ?? 0;
    state.catalogue.artistCount = s.artists ?? 0;
    state.catalogue.albums = (s.albumChanges ?? {}) as typeof state.catalogue.albums;
    state.catalogue.unavailableAlbums = s.unavailableAlbums ?? [];
    state.catalogue.genres = (s.genres ?? []) as typeof state.catalogue.genres;
    state.catalogue.years = (s.years ?? []) as typeof state.catalogue.years;
    state.catalogue.albumPages = (s.albumPages ?? {}) as typeof state.catalogue.albumPages;
    state.catalogue.artistPages = (s.artistPages ?? {}) as typeof state.catalogue.artistPages;
    state.catalogue.continueListening = s.continueListening ?? [];
    if (s.noRoots) state.libraryFolders.roots = [];
  }, scene);
}

export const homeScreen = "[data-zuno=home]";
export const shelf = (id: string) => `[data-zuno=home-shelf][data-zuno-part=${id}]`;

export async function openHome(page: Page, product: string) {
  await page.goto(`${product}/home`);
  await page.locator(homeScreen).waitFor({ timeout: 15_000 });
}
