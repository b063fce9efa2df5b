// The playlist client over the fake core: a track list whose context menu opens "Add to playlist",
// and a plain list of the playlists with buttons that run the playlist actions and open the name
// dialog. The address sets the scene: `count` tracks (10 by default), `playlists` names playlists
// in order ("Mix|Empty"; the last named is the newest), each `items` fills one ("1:1,2,3" puts
// tracks 1 to 3 into playlist 1), `smart` names smart playlists added after them, `many` adds that
// many generated playlists first.
import { QueryClientProvider } from "@tanstack/react-query";
import { useState } from "react";
import { useStore } from "zustand";

import { PlaylistNameDialog } from "../../collections/playlist-name-dialog";
import { usePlaylistActions } from "../../collections/playlist-actions";
import { PlaylistPickerHost } from "../../collections/playlist-picker-host";
import { usePlaylists } from "../../collections/playlist-queries";
import { queryClient } from "../../ipc/query-client";
import { TrackListView } from "../../library/track-list-view";
import { trackListViewStore } from "../../library/track-list-view-store";
import { ShortcutDispatcher } from "../../shortcuts/shortcut-dispatcher";
import { Toaster } from "../../ui/toaster";
import type { FakeCore } from "../fake-core/fake-core";
import { addFakePlaylist } from "../fake-core/playlists";

const params = new URLSearchParams(window.location.search);
const fake = () => (window as unknown as { __ZUNO_FAKE__?: { core: FakeCore } }).__ZUNO_FAKE__?.core;
const day = 86_400_000;
const start = Date.UTC(2025, 0, 1);

let sceneSet = false;
function setScene(): void {
  const core = fake();
  if (!core || sceneSet) return;
  sceneSet = true;
  core.state.trackLibrary.count = Number(params.get("count") ?? "10");
  const playlists = core.state.playlists;
  let at = start;
  const many = Number(params.get("many") ?? "0");
  for (let i = 1; i <= many; i++) addFakePlaylist(playlists, { name: `Generated ${i}`, trackIds: [(i % 10) + 1], updatedAt: (at += 1000) });
  const names = params.get("playlists");
  for (const name of names ? names.split("|") : []) addFakePlaylist(playlists, { name, updatedAt: (at += day) });
  const smart = params.get("smart");
  for (const name of smart ? smart.split("|") : []) addFakePlaylist(playlists, { name, smart: true, updatedAt: (at += day) });
  for (const fill of params.getAll("items")) {
    const [id, tracks] = fill.split(":");
    const playlist = playlists.list.find((entry) => entry.id === Number(id));
    for (const trackId of (tracks ?? "").split(",").filter(Boolean).map(Number)) playlist?.items.push({ itemId: playlists.nextItemId++, trackId, addedAt: at });
  }
}

type Naming = { mode: "create" } | { mode: "rename"; id: number; name: string };

function PlaylistPanel() {
  const playlists = usePlaylists();
  const actions = usePlaylistActions();
  const [naming, setNaming] = useState<Naming | null>(null);
  // A long list (the benchmark's) is not drawn here: the picker is what is measured.
  const shown = (playlists.data ?? []).slice(0, 20);
  return (
    <section aria-label="Playlists" style={{ display: "flex", flexDirection: "column", gap: 4 }}>
      <button type="button" onClick={() => setNaming({ mode: "create" })}>
        New playlist
      </button>
      <ul id="playlists">
        {shown.map((playlist) => (
          <li key={playlist.id} data-playlist={playlist.name}>
            <span>{`${playlist.name} (${playlist.trackCount})`}</span>
            <button type="button" onClick={() => void actions.play(playlist)}>{`Play ${playlist.name}`}</button>
            <button type="button" onClick={() => setNaming({ mode: "rename", id: playlist.id, name: playlist.name })}>{`Rename ${playlist.name}`}</button>
            <button type="button" onClick={() => void actions.remove(playlist)}>{`Delete ${playlist.name}`}</button>
          </li>
        ))}
      </ul>
      {naming && (
        <PlaylistNameDialog
          mode={naming.mode}
          initialName={naming.mode === "rename" ? naming.name : ""}
          onSubmit={(name) => (naming.mode === "rename" ? actions.rename(naming.id, name) : actions.create(name))}
          onClose={() => setNaming(null)}
        />
      )}
    </section>
  );
}

function Scene() {
  const sortKey = useStore(trackListViewStore, (s) => s.sortKey);
  const sortDir = useStore(trackListViewStore, (s) => s.sortDir);
  return (
    <div style={{ display: "flex", gap: 16, padding: 8 }}>
      <div style={{ width: "50rem", height: 480 }}>
        <TrackListView query={{ sort: sortKey, dir: sortDir, text: "" }} />
      </div>
      <PlaylistPanel />
    </div>
  );
}

export function PlaylistsRow() {
  useState(setScene);
  return (
    <QueryClientProvider client={queryClient}>
      <ShortcutDispatcher />
      <Scene />
      <PlaylistPickerHost />
      <Toaster />
    </QueryClientProvider>
  );
}
