// The track list family over the fake core's generated library. The address sets the scene:
// `count` tracks, `width` of the list's box in rem, `ratings=1` shows star ratings, `columns`
// stores the chosen columns, `view=grid` starts in the grid, `playing` names the current track
// (the player bar is shown with it). Buttons shrink the library, switch the view and open the actions of one
// file opened from outside the library.
import { QueryClientProvider, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { useStore } from "zustand";

import { playerStore } from "../../ipc/player-store";
import { queryClient } from "../../ipc/query-client";
import { queryKeys } from "../../ipc/query-keys";
import { settingsApi } from "../../ipc/settings-api";
import { useTrackActionSet } from "../../library/track-action-set";
import { TrackListView } from "../../library/track-list-view";
import { trackListViewStore } from "../../library/track-list-view-store";
import { ActionContextMenu } from "../../shortcuts/action-context-menu";
import { PlayerBar } from "../../player/player-bar";
import { ShortcutDispatcher } from "../../shortcuts/shortcut-dispatcher";
import { shortcutRegistry } from "../../shortcuts/shortcut-registry";
import { SearchInput } from "../../ui/search-input";
import { Toaster } from "../../ui/toaster";
import type { FakeCore } from "../fake-core/fake-core";
import type { Settings } from "../../ipc/generated/wire-types";

const params = new URLSearchParams(window.location.search);
const fake = () => (window as unknown as { __ZUNO_FAKE__?: { core: FakeCore } }).__ZUNO_FAKE__?.core;

// The scene is set on the fake core and in the settings the page holds before the first request.
function setScene(): void {
  const core = fake();
  if (!core) return;
  core.state.trackLibrary.count = Number(params.get("count") ?? "30000");
  core.state.trackLibrary.external = [-5];
  const settings = queryClient.getQueryData<Settings>(queryKeys.settings()) ?? settingsApi.takeBootstrap();
  if (settings) {
    const columns = params.get("columns");
    queryClient.setQueryData<Settings>(queryKeys.settings(), {
      ...settings,
      appearance: { ...settings.appearance, showRatings: params.get("ratings") === "1" },
      layout: { ...settings.layout, tableColumns: { tracks: columns !== null ? columns.split(",") : null, search: null } },
    });
  }
  if (params.get("view") === "grid") trackListViewStore.getState().setViewMode("grid");
  const playing = params.get("playing");
  if (playing !== null) playerStore.setState({ currentTrackId: Number(playing), status: "paused" });
}
setScene();

function ExternalTrackMenu() {
  const [point, setPoint] = useState<{ x: number; y: number } | null>(null);
  const actions = useTrackActionSet({ ids: [-5], count: 1 });
  return (
    <>
      <button id="external-menu" onClick={(event) => setPoint({ x: event.clientX, y: event.clientY })}>
        external
      </button>
      <ActionContextMenu point={point} onClose={() => setPoint(null)} groups={actions.groups} label="external" />
    </>
  );
}

function Scene() {
  const client = useQueryClient();
  const [text, setText] = useState("");
  const [selected, setSelected] = useState(0);
  const [probe, setProbe] = useState("");
  const sortKey = useStore(trackListViewStore, (s) => s.sortKey);
  const sortDir = useStore(trackListViewStore, (s) => s.sortDir);
  const viewMode = useStore(trackListViewStore, (s) => s.viewMode);
  const width = Number(params.get("width") ?? "60");
  const shrink = () => {
    const core = fake();
    if (core) core.state.trackLibrary.count = Number(params.get("shrinkTo") ?? "5");
    void client.invalidateQueries({ queryKey: queryKeys.tracks.all() });
  };
  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 8, padding: 8 }}>
      <div style={{ display: "flex", gap: 8, alignItems: "center" }}>
        <SearchInput id="filter" value={text} onValueChange={setText} aria-label="filter" style={{ width: 200 }} />
        <button id="shrink" onClick={shrink}>
          shrink
        </button>
        <button id="view" onClick={() => trackListViewStore.getState().setViewMode(viewMode === "table" ? "grid" : "table")}>
          {viewMode}
        </button>
        <output id="selected-count">{selected}</output>
        <button id="probe-select-all" onClick={() => setProbe(String(shortcutRegistry.getState().actions.get("list.select_all")?.isEnabled?.()))}>
          probe
        </button>
        <output id="select-all-enabled">{probe}</output>
        <ExternalTrackMenu />
      </div>
      <div id="list-box" style={{ width: `${width}rem`, height: 600 }}>
        <TrackListView query={{ sort: sortKey, dir: sortDir, text }} onSelectionCountChange={setSelected} />
      </div>
    </div>
  );
}

export function TracksRow() {
  return (
    <QueryClientProvider client={queryClient}>
      <ShortcutDispatcher />
      <Scene />
      {params.has("playing") && <PlayerBar />}
      <Toaster />
    </QueryClientProvider>
  );
}
