// One playlist's page: the way back to the playlists, the header with its actions, and the table
// of its items in stored order or in a sorted view. The playlist comes from the playlist list, so
// every change to it reaches the page by the list's refresh; an id the list does not hold shows
// the gone state. The sort lives in the address, replaced (not pushed) on each change.
import { getRouteApi, Link, useNavigate } from "@tanstack/react-router";
import { SearchX } from "lucide-react";
import { useCallback } from "react";

import { useTranslator } from "../i18n/translate";
import { EmptyState } from "../ui/empty-state";
import { ErrorState } from "../ui/error-state";
import { parsePositiveId } from "../ui/search-rules";
import { Skeleton } from "../ui/skeleton";
import { PlaylistDetailHeader } from "./playlist-detail-header";
import type { PlaylistView } from "./playlist-items";
import { PlaylistItemsTable } from "./playlist-items-table";
import { useLiveSmartRefresh, usePlaylists } from "./playlist-queries";

const detailRoute = getRouteApi("/playlists/$playlistId");

function PlaylistLoading({ label }: { label: string }) {
  return (
    <div role="status" aria-label={label} className="flex flex-col gap-6">
      <div className="flex gap-6">
        <Skeleton width={160} height={160} />
        <div className="flex flex-1 flex-col justify-end gap-3">
          <Skeleton width="30%" height={14} />
          <Skeleton width="60%" height={32} />
          <Skeleton width="40%" height={14} />
        </div>
      </div>
    </div>
  );
}

export function PlaylistDetailScreen() {
  const t = useTranslator("screens.playlist_detail");
  const { playlistId } = detailRoute.useParams();
  const view = detailRoute.useSearch() as PlaylistView;
  const navigate = useNavigate();
  const id = parsePositiveId(playlistId);
  const playlists = usePlaylists();
  useLiveSmartRefresh(playlists.data);
  const playlist = id === undefined ? undefined : playlists.data?.find((entry) => entry.id === id);
  const changeView = useCallback(
    (next: PlaylistView) => void navigate({ to: `/playlists/${playlistId}` as never, search: next as never, replace: true }),
    [navigate, playlistId],
  );

  let body;
  if (playlists.isPending && id !== undefined) body = <PlaylistLoading label={t("loading")} />;
  else if (playlists.isError && !playlists.data) body = <ErrorState message={t("load_failed")} onRetry={() => void playlists.refetch()} />;
  else if (!playlist) {
    body = (
      <div className="flex flex-1 items-center justify-center">
        <EmptyState icon={<SearchX className="size-5" aria-hidden />} title={t("gone_title")} description={t("gone_hint")} />
      </div>
    );
  } else {
    body = (
      <>
        <PlaylistDetailHeader playlist={playlist} />
        <PlaylistItemsTable key={playlist.id} playlist={playlist} view={view} onViewChange={changeView} />
      </>
    );
  }

  return (
    <div data-zuno="playlist-detail" className="flex h-full min-h-0 flex-col gap-4 overflow-y-auto px-6 py-4">
      <Link to="/playlists" data-zuno-part="back" className="w-fit text-sm text-muted-foreground hover:underline">
        {t("back")}
      </Link>
      {body}
    </div>
  );
}
