// The track inspector and the metadata dialog over the fake core's generated library: a track
// list whose context menu has "Show details" and "Edit metadata…", the inspector in a box as
// wide as the side panel, the dialog's host and the toasts. The address sets the scene: `count`
// tracks (50 by default), `playing` names the current track, `unavailable` lists tracks whose
// file is missing, `ratings=1` shows star ratings. "next" plays the following track; "shrink"
// leaves the library with `shrinkTo` tracks (5 by default), as a removal would.
import { QueryClientProvider, useQueryClient } from "@tanstack/react-query";
import { useStore } from "zustand";

import { playerStore } from "../../ipc/player-store";
import { queryClient } from "../../ipc/query-client";
import { queryKeys } from "../../ipc/query-keys";
import { settingsApi } from "../../ipc/settings-api";
import { MetadataEditDialogHost } from "../../library/metadata-edit-dialog-host";
import { TrackInspector } from "../../library/track-inspector";
import { TrackListView } from "../../library/track-list-view";
import { trackListViewStore } from "../../library/track-list-view-store";
import { ShortcutDispatcher } from "../../shortcuts/shortcut-dispatcher";
import { Toaster } from "../../ui/toaster";
import type { FakeCore } from "../fake-core/fake-core";
import type { Settings } from "../../ipc/generated/wire-types";

const params = new URLSearchParams(window.location.search);
const fake = () => (window as unknown as { __ZUNO_FAKE__?: { core: FakeCore } }).__ZUNO_FAKE__?.core;

function setScene(): void {
  const core = fake();
  if (!core) return;
  core.state.trackLibrary.count = Number(params.get("count") ?? "50");
  for (const id of (params.get("unavailable") ?? "").split(",").filter(Boolean)) core.state.trackDetails.over[Number(id)] = { unavailable: true };
  const settings = queryClient.getQueryData<Settings>(queryKeys.settings()) ?? settingsApi.takeBootstrap();
  if (settings) {
    queryClient.setQueryData<Settings>(queryKeys.settings(), {
      ...settings,
      appearance: { ...settings.appearance, showRatings: params.get("ratings") === "1" },
    });
  }
  const playing = params.get("playing");
  if (playing !== null) playerStore.setState({ currentTrackId: Number(playing), status: "paused" });
}
setScene();

function Scene() {
  const client = useQueryClient();
  const sortKey = useStore(trackListViewStore, (s) => s.sortKey);
  const sortDir = useStore(trackListViewStore, (s) => s.sortDir);
  const shrink = () => {
    const core = fake();
    if (core) core.state.trackLibrary.count = Number(params.get("shrinkTo") ?? "5");
    void client.invalidateQueries({ queryKey: queryKeys.tracks.all() });
  };
  const next = () => playerStore.setState((state) => ({ currentTrackId: (state.currentTrackId ?? 0) + 1 }));
  return (
    <div style={{ display: "flex", gap: 8, padding: 8 }}>
      <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
        <div style={{ display: "flex", gap: 8 }}>
          <button id="next" onClick={next}>
            next
          </button>
          <button id="shrink" onClick={shrink}>
            shrink
          </button>
        </div>
        <div id="list-box" style={{ width: "40rem", height: 500 }}>
          <TrackListView query={{ sort: sortKey, dir: sortDir, text: "" }} />
        </div>
      </div>
      <div id="inspector-box" style={{ width: 340, height: 700, overflowY: "auto" }}>
        <TrackInspector />
      </div>
    </div>
  );
}

export function TrackDetailsRow() {
  return (
    <QueryClientProvider client={queryClient}>
      <ShortcutDispatcher />
      <Scene />
      <MetadataEditDialogHost />
      <Toaster />
    </QueryClientProvider>
  );
}
