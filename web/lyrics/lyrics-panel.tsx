// The lyrics panel: the current track's lyrics with the toolbar, the synced list (made anew for
// each track and source) or the plain list; placeholders while loading, the boundary's error,
// the no-lyrics state, or "No track playing".
import { useStore } from "zustand";

import { playerStore } from "../ipc/player-store";
import { QueryBoundary } from "../ipc/query-boundary";
import { useTrackRow } from "../library/track-queries";
import { LyricsPlaceholder } from "./lyrics-placeholder";
import { useLyricsOf, useOnlineLyricsAllowed } from "./lyrics-queries";
import { LyricsToolbar } from "./lyrics-toolbar";
import { NoLyricsState } from "./no-lyrics-state";
import { NoTrackState } from "./no-track-state";
import { PlainLyrics } from "./plain-lyrics";
import { SyncedLyrics } from "./synced-lyrics";

export function LyricsPanel() {
  const currentId = useStore(playerStore, (state) => state.currentTrackId);
  const { row } = useTrackRow(currentId);
  const trackId = row?.id ?? null;
  const lyrics = useLyricsOf(trackId);
  const onlineAllowed = useOnlineLyricsAllowed();
  const { query } = lyrics;
  return (
    <section data-zuno="lyrics-panel" className="flex h-full min-h-0 flex-1 flex-col">
      {trackId === null ? (
        <NoTrackState />
      ) : (
        <QueryBoundary isLoading={query.isPending} isError={query.isError} error={query.error} loadingComponent={<LyricsPlaceholder />}>
          {lyrics.kind === "none" ? (
            <NoLyricsState trackId={trackId} withActions />
          ) : (
            <>
              <LyricsToolbar lyrics={lyrics} trackId={trackId} onlineAllowed={onlineAllowed} />
              {lyrics.synced ? <SyncedLyrics key={lyrics.identity} lyrics={lyrics} /> : <PlainLyrics lines={lyrics.lines} preferences={lyrics.preferences} />}
            </>
          )}
        </QueryBoundary>
      )}
    </section>
  );
}
