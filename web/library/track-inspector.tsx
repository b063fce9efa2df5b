// The side panel's info tab: the details of the track the user picked, or else of the playing
// one. A picked track keeps a bar at the top that goes back to following the player. The
// details of the previous track stay while the next load; a first load shows a skeleton after
// the busy delay.
import { useQuery } from "@tanstack/react-query";
import { AlertCircle, FileQuestion, Info } from "lucide-react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { IpcError } from "../ipc/ipc-error";
import { playerStore } from "../ipc/player-store";
import { Button } from "../ui/button";
import { useDelayedVisibility } from "../ui/delayed-visibility";
import { EmptyState } from "../ui/empty-state";
import { Skeleton } from "../ui/skeleton";
import { trackDetailsOptions } from "./track-details-query";
import { TrackInspectorDetails } from "./track-inspector-details";
import { trackInspectorStore } from "./track-inspector-store";

const prefix = "components.track_inspector";

function PinnedBar() {
  const t = useTranslator(prefix);
  return (
    <div data-zuno-part="pinned" className="flex flex-wrap items-center justify-between gap-2 border-b border-border bg-muted/50 px-4 py-2 text-sm">
      <span>{t("inspecting")}</span>
      <Button data-zuno-part="back" variant="outline" size="sm" onClick={() => trackInspectorStore.getState().followPlaying()}>
        {t("back_to_playing")}
      </Button>
    </div>
  );
}

function InspectorSkeleton() {
  const t = useTranslator(prefix);
  return (
    <div data-zuno-part="loading" role="status" className="flex flex-col gap-3 p-4">
      <span className="sr-only">{t("loading")}</span>
      <Skeleton className="aspect-square w-full" />
      <Skeleton shape="text" className="h-6 w-3/4" />
      <Skeleton shape="text" className="w-1/2" />
      {[0, 1, 2, 3, 4, 5].map((line) => (
        <Skeleton key={line} shape="text" />
      ))}
    </div>
  );
}

function InspectedTrack({ id }: { id: number }) {
  const t = useTranslator(prefix);
  const query = useQuery(trackDetailsOptions(id));
  // Nothing to show yet, not even the previous track's details.
  const firstLoad = query.isPending && query.fetchStatus !== "idle";
  const skeleton = useDelayedVisibility(firstLoad);

  if (skeleton) return <InspectorSkeleton />;
  if (query.isError) {
    if (query.error instanceof IpcError && query.error.code === "TRACK_NOT_FOUND") {
      return <EmptyState icon={<FileQuestion aria-hidden />} title={t("gone_title")} description={t("gone_description")} />;
    }
    return (
      <div data-zuno-part="error" role="alert">
        <EmptyState
          icon={<AlertCircle aria-hidden />}
          title={t("failed_title")}
          action={
            <Button variant="outline" onClick={() => void query.refetch()} isLoading={query.isFetching} disabled={query.isFetching}>
              {t("retry")}
            </Button>
          }
        />
      </div>
    );
  }
  if (!query.data) return null;
  return <TrackInspectorDetails details={query.data} />;
}

export function TrackInspector() {
  const t = useTranslator(prefix);
  const pinned = useStore(trackInspectorStore, (state) => state.trackId);
  const playing = useStore(playerStore, (state) => state.currentTrackId);
  const shownId = pinned ?? playing;
  return (
    <div data-zuno="track-info-panel" className="flex min-h-full flex-col">
      <section data-zuno="track-inspector" aria-label={t("label")} className="flex flex-1 flex-col">
        {pinned !== null && <PinnedBar />}
        {/* A file opened from outside the library (an id below 0) has no details in the core. */}
        {shownId !== null && shownId > 0 ? (
          <InspectedTrack id={shownId} />
        ) : (
          <EmptyState icon={<Info aria-hidden />} title={t("nothing_title")} description={t("nothing_description")} />
        )}
      </section>
    </div>
  );
}
