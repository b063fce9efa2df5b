// The drag-and-drop layer beside a track table over the fake core's generated library (`count`
// tracks, 30,000 unless the address says). Two targets: one takes tracks with three edges, one
// takes only playlists; each records what was dropped on it. `fail=1` makes the tracks target
// throw. The kit's spoken texts are logged as they change (`window.__zunoAnnouncements`).
import { QueryClientProvider } from "@tanstack/react-query";
import { useEffect, useState, useSyncExternalStore } from "react";

import { presentDropFailure } from "../../ipc/drop-failure";
import { queryClient } from "../../ipc/query-client";
import { TrackTable } from "../../library/track-table";
import { DragLayer } from "../../ui/drag-layer";
import type { DragKind, DragPayload } from "../../ui/drag-payload";
import { dragState } from "../../ui/drag-state";
import { pickDropEdge, type DropEdge } from "../../ui/drop-edge";
import { Toaster } from "../../ui/toaster";
import { useDropTarget } from "../../ui/use-drop-target";
import type { FakeCore } from "../fake-core/fake-core";

const params = new URLSearchParams(window.location.search);
const fake = () => (window as unknown as { __ZUNO_FAKE__?: { core: FakeCore } }).__ZUNO_FAKE__?.core;

interface DropRecord {
  target: string;
  payload: DragPayload;
  edge: DropEdge | null;
  at: number;
}
declare global {
  interface Window {
    __zunoDrops?: DropRecord[];
    __zunoAnnouncements?: string[];
  }
}

function setScene(): void {
  const core = fake();
  if (core) core.state.trackLibrary.count = Number(params.get("count") ?? "30000");
  window.__zunoDrops = [];
  window.__zunoAnnouncements = [];
}
setScene();

/** Logs each new text of the kit's live region. */
function useAnnouncementLog(): void {
  useEffect(() => {
    const observer = new MutationObserver(() => {
      const text = document.querySelector('[id^="DndLiveRegion"]')?.textContent ?? "";
      const log = window.__zunoAnnouncements ?? [];
      if (text !== "" && log.at(-1) !== text) log.push(text);
    });
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
    return () => observer.disconnect();
  }, []);
}

const threeEdges: DropEdge[] = ["before", "into", "after"];
const edgeOfThree = (ratio: number) => pickDropEdge(ratio, threeEdges);

function Target({ name, accepts, label, edges }: { name: string; accepts: readonly DragKind[]; label: string; edges: boolean }) {
  const [last, setLast] = useState("");
  const { ref, isOver, edge: shownEdge, binding } = useDropTarget({
    accepts,
    label,
    edge: edges ? edgeOfThree : undefined,
    onDrop: (payload, edge) => {
      window.__zunoDrops?.push({ target: name, payload, edge, at: performance.now() });
      if (params.get("fail") === "1") throw new Error("The target refused the drop");
      setLast(payload.kind === "tracks" ? `${payload.ids.length} ids, ${edge ?? "none"}` : payload.kind);
    },
  });
  return (
    <div
      ref={ref}
      id={name}
      data-over={isOver || undefined}
      data-edge={shownEdge ?? undefined}
      style={{ height: 80, border: "2px dashed", padding: 8, background: isOver ? "var(--accent)" : undefined }}
    >
      {binding}
      {label} <output>{last}</output>
    </div>
  );
}

function DragProbe() {
  const active = useSyncExternalStore(dragState.subscribe, () => dragState.get().active !== null);
  return <output id="drag-state">{active ? "dragging" : "idle"}</output>;
}

function Scene() {
  useAnnouncementLog();
  const [selected, setSelected] = useState(0);
  return (
    <div style={{ display: "flex", gap: 16, padding: 8, alignItems: "flex-start" }}>
      <div id="list-box" style={{ width: "50rem", height: 800 }}>
        <TrackTable query={{ sort: "title", dir: "asc", text: "" }} onSelectionCountChange={setSelected} />
      </div>
      <div style={{ display: "flex", flexDirection: "column", gap: 40, width: 240, paddingTop: 290 }}>
        <Target name="tracks-target" accepts={["tracks"]} label="the tracks place" edges />
        <Target name="playlist-target" accepts={["playlist"]} label="the playlists place" edges={false} />
        <output id="selected-count">{selected}</output>
        <DragProbe />
      </div>
    </div>
  );
}

export function DndRow() {
  return (
    <QueryClientProvider client={queryClient}>
      <DragLayer onDropFailure={presentDropFailure}>
        <Scene />
      </DragLayer>
      <Toaster />
    </QueryClientProvider>
  );
}
