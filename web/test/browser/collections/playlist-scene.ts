// The playlists and folders a playlist test starts with, set on the fake core before the page's
// first request. Folders take the ids 1, 2, … and playlists the ids 1, 2, … in the order given.
import type { Page } from "@playwright/test";

import type { FakeCore } from "../../fake-core/fake-core";
import type { SmartRules } from "../../../ipc/generated/wire-types";

export interface SceneFolder {
  name: string;
  parentId?: number | null;
  collapsed?: boolean;
}

export interface ScenePlaylist {
  name: string;
  folderId?: number | null;
  pinned?: boolean;
  smart?: boolean;
  /** A smart playlist that keeps the matches found when saved. */
  snapshot?: boolean;
  /** A smart playlist's stored rules. */
  rules?: SmartRules;
  description?: string;
  trackIds?: number[];
  updatedAt?: number;
}

export interface PlaylistScene {
  tracks?: number;
  folders?: SceneFolder[];
  playlists?: ScenePlaylist[];
}

export async function playlistScene(page: Page, scene: PlaylistScene) {
  await page.addInitScript((s: PlaylistScene) => {
    const state = (window as unknown as { __ZUNO_FAKE__: { core: FakeCore } }).__ZUNO_FAKE__.core.state;
    state.trackLibrary.count = s.tracks ?? 20;
    const store = state.playlists;
    for (const folder of s.folders ?? []) store.folders.push({ id: store.nextFolderId++, name: folder.name, parentId: folder.parentId ?? null, collapsed: folder.collapsed ?? false });
    const base = Date.UTC(2025, 0, 1);
    for (const playlist of s.playlists ?? []) {
      const id = store.nextId++;
      const at = playlist.updatedAt ?? base + id * 1000;
      store.list.push({
        id,
        name: playlist.name,
        description: playlist.description ?? null,
        smart: playlist.smart ?? false,
        snapshot: playlist.snapshot ?? false,
        folderId: playlist.folderId ?? null,
        pinned: playlist.pinned ?? false,
        items: (playlist.trackIds ?? []).map((trackId) => ({ itemId: store.nextItemId++, trackId, addedAt: at })),
        createdAt: at,
        updatedAt: at,
        deleted: false,
        ...(playlist.rules ? { rules: playlist.rules } : {}),
      });
      store.lastChange = Math.max(store.lastChange, at);
    }
  }, scene);
}

export const sidebarPlaylists = "[data-zuno=sidebar-playlists]";
export const folderRow = (name: string) => `[data-zuno=sidebar-folder-entry]:has([data-zuno-part=name]:text-is("${name}"))`;
export const playlistRow = (name: string) => `${sidebarPlaylists} [data-zuno=sidebar-playlist-entry]:has([data-zuno-part=name]:text-is("${name}"))`;
