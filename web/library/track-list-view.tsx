// A track list shown as the table or the grid, by the view mode the page keeps; each fades in.
// The grid has no selection, so it reports none.
import { useEffect } from "react";
import { useStore } from "zustand";

import type { TrackListQuery } from "./track-list-query";
import { TrackGrid } from "./track-grid";
import { trackListViewStore } from "./track-list-view-store";
import { TrackTable } from "./track-table";

export interface TrackListViewProps {
  query: TrackListQuery;
  onSelectionCountChange?: (count: number) => void;
}

export function TrackListView({ query, onSelectionCountChange }: TrackListViewProps) {
  const viewMode = useStore(trackListViewStore, (s) => s.viewMode);
  useEffect(() => {
    if (viewMode === "grid") onSelectionCountChange?.(0);
  }, [viewMode, onSelectionCountChange]);
  return (
    <div key={viewMode} className="h-full animate-fade-in">
      {viewMode === "grid" ? <TrackGrid query={query} /> : <TrackTable query={query} onSelectionCountChange={onSelectionCountChange} />}
    </div>
  );
}
