// The saved views of the Tracks screen, read from `layout.trackViews` and written back as the
// whole layout group (through the cached group) with only that list replaced.
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useMemo } from "react";

import { queryKeys } from "../ipc/query-keys";
import { useSettings, writeSettingsGroup } from "../ipc/settings-query";
import {
  maxTrackViews,
  offeredTrackViews,
  removeTrackView,
  restoreTrackView,
  saveTrackView,
  viewNameKey,
  type CurrentTrackView,
} from "./track-views";
import type { Settings, TrackView as StoredTrackView } from "../ipc/generated/wire-types";


/**
 * The edits of the stored views, each taking the cached list at the time of the call. Each
 * settles when the core has answered and fails with the write (whose failure the settings update
 * presents); an edit that changes nothing sends nothing.
 */
export function trackViewEdits(client: QueryClient) {
  const stored = () => client.getQueryData<Settings>(queryKeys.settings())?.layout?.trackViews ?? [];
  const write = async (next: StoredTrackView[] | null): Promise<void> => {
    if (next === null) return;
    const sent = writeSettingsGroup(client, "layout", { trackViews: next });
    if (sent === undefined) throw new Error("The settings are not loaded yet.");
    await sent;
  };
  return {
    save: (name: string, current: CurrentTrackView) => write(saveTrackView(stored(), name, current)),
    remove: (id: string) => write(removeTrackView(stored(), id)),
    restore: (view: StoredTrackView) => write(restoreTrackView(stored(), view)),
  };
}

export function useTrackViews() {
  const client = useQueryClient();
  const raw = useSettings().data?.layout?.trackViews;
  const stored = useMemo(() => raw ?? [], [raw]);
  const views = useMemo(() => offeredTrackViews(stored), [stored]);
  const names = useMemo(
    () => stored.map((entry) => viewNameKey(entry.name)),
    [stored],
  );
  const edits = useMemo(() => trackViewEdits(client), [client]);
  return { views, stored, canSave: stored.length < maxTrackViews, names, ...edits };
}
