// The labels over the fake core: a track list whose context menu opens the label picker, and a
// label filter whose selection is shown beside it. The address sets the scene: `count` tracks
// (5 by default), `labels` names the labels in order ("Road trip|Calm", coloured by the
// next-colour rule), each `carry` puts a label on tracks ("1:1,2" puts label 1 on tracks 1
// and 2), `selected` is the filter's first selection ("2,1"), `unavailable=1` draws the filter
// unavailable.
import { QueryClientProvider } from "@tanstack/react-query";
import { useState } from "react";
import { useStore } from "zustand";

import { LabelFilter } from "../../collections/label-filter";
import { nextLabelColor } from "../../collections/label-colors";
import { LabelPickerHost } from "../../collections/label-picker-host";
import { queryClient } from "../../ipc/query-client";
import { TrackListView } from "../../library/track-list-view";
import { trackListViewStore } from "../../library/track-list-view-store";
import { ShortcutDispatcher } from "../../shortcuts/shortcut-dispatcher";
import { Toaster } from "../../ui/toaster";
import type { FakeCore } from "../fake-core/fake-core";
import { addFakeLabel } from "../fake-core/labels";

const params = new URLSearchParams(window.location.search);
const fake = () => (window as unknown as { __ZUNO_FAKE__?: { core: FakeCore } }).__ZUNO_FAKE__?.core;

// Set when the row first renders: other rows set their own scenes on the same fake core as
// their modules load.
let sceneSet = false;
function setScene(): void {
  const core = fake();
  if (!core || sceneSet) return;
  sceneSet = true;
  core.state.trackLibrary.count = Number(params.get("count") ?? "5");
  const names = params.get("labels");
  for (const name of names ? names.split("|") : []) addFakeLabel(core.state.labels, name, nextLabelColor(core.state.labels.list.length));
  for (const carry of params.getAll("carry")) {
    const [label, tracks] = carry.split(":");
    core.state.labels.carriers.track[Number(label)] = (tracks ?? "").split(",").filter(Boolean).map(Number);
  }
}

function Scene() {
  const [selected, setSelected] = useState<number[]>(() => (params.get("selected") ?? "").split(",").filter(Boolean).map(Number));
  const sortKey = useStore(trackListViewStore, (s) => s.sortKey);
  const sortDir = useStore(trackListViewStore, (s) => s.sortDir);
  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 8, padding: 8 }}>
      <div style={{ display: "flex", gap: 8, alignItems: "center", minHeight: 40 }}>
        <LabelFilter selected={selected} onChange={setSelected} available={params.get("unavailable") !== "1"} />
        <output id="label-selection">{selected.join(",")}</output>
      </div>
      <div style={{ width: "60rem", height: 400 }}>
        <TrackListView query={{ sort: sortKey, dir: sortDir, text: "" }} />
      </div>
    </div>
  );
}

export function LabelsRow() {
  useState(setScene);
  return (
    <QueryClientProvider client={queryClient}>
      <ShortcutDispatcher />
      <Scene />
      <LabelPickerHost />
      <Toaster />
    </QueryClientProvider>
  );
}
