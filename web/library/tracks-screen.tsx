// The Tracks screen: the whole library as one track list under its toolbar and filter chips. The
// filters live in the address, the sort and view mode in the view store, the columns and saved
// views in the layout settings. States, in order: the skeleton while the first page first loads,
// the error of a first load that failed, the empty library, then the toolbar over the list (or
// over the liked-empty or filtered-empty state).
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { Heart, SearchX } from "lucide-react";
import { useMemo, useRef, useState } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { queryKeys } from "../ipc/query-keys";
import type { ShortcutAction } from "../shortcuts/shortcut-registry";
import { useShortcutActions } from "../shortcuts/use-shortcut-actions";
import { Button } from "../ui/button";
import { EmptyState } from "../ui/empty-state";
import { QueryBoundary } from "../ipc/query-boundary";
import { withUndoToast } from "../ipc/undo-toast";
import type { TrackListQuery } from "./track-list-query";
import { TrackFilterChips } from "./track-filter-chips";
import { TrackListSkeleton } from "./track-list-skeleton";
import { TrackListToolbar } from "./track-list-toolbar";
import { TrackListView } from "./track-list-view";
import { tracksScreenQuery } from "./tracks-screen-query";
import { trackListViewStore } from "./track-list-view-store";
import type { AppliedTrackView } from "./track-views-menu";
import { trackPageOptions } from "./use-paged-track-rows";
import { useTrackColumns, trackColumnEdits } from "./use-track-columns";
import { filtersActive, useTracksFilters, type TracksFilters } from "./use-tracks-filters";
import type { Settings } from "../ipc/generated/wire-types";

/** Focuses the filter box and selects its text, even from inside another field. */
function useFilterShortcut(focusFilter: () => void): void {
  const actions: ShortcutAction[] = [
    {
      id: "tracks.filter",
      label: "components.shortcuts.actions.tracks_filter",
      group: "view",
      scope: "app",
      defaultBindings: ["Ctrl+F"],
      allowInInput: true,
      run: focusFilter,
    },
  ];
  useShortcutActions(actions);
}

/** Everything applying a view changes, as it was before. */
interface KeptView {
  sortKey: TrackListQuery["sort"];
  sortDir: TrackListQuery["dir"];
  columns: unknown;
  filters: TracksFilters;
  text: string;
}

export function TracksScreen() {
  const t = useTranslator("components.track_list_toolbar");
  const tViews = useTranslator("components.track_views");
  const client = useQueryClient();
  const { filters, text, setText, fieldProps, write } = useTracksFilters();
  const sortKey = useStore(trackListViewStore, (s) => s.sortKey);
  const sortDir = useStore(trackListViewStore, (s) => s.sortDir);
  const viewMode = useStore(trackListViewStore, (s) => s.viewMode);
  const { columns } = useTrackColumns("tracks");
  const [selectedCount, setSelectedCount] = useState(0);
  const filterBox = useRef<HTMLInputElement>(null);

  const query = useMemo<TrackListQuery>(() => tracksScreenQuery(sortKey, sortDir, filters), [sortKey, sortDir, filters]);
  // Page 0 of the list, shared with the list itself: it tells the screen's state.
  const first = useQuery({ ...trackPageOptions(query, 0), placeholderData: keepPreviousData });
  const [loadedOnce, setLoadedOnce] = useState(false);
  // The filters of the answer on screen.
  const [answered, setAnswered] = useState(filters);
  if (first.isSuccess && !first.isPlaceholderData) {
    if (!loadedOnce) setLoadedOnce(true);
    if (answered !== filters) setAnswered(filters);
  }

  const focusFilter = () => {
    filterBox.current?.focus();
    filterBox.current?.select();
  };
  useFilterShortcut(focusFilter);

  const applyView = (view: AppliedTrackView) => {
    const columnEdits = trackColumnEdits(client, "tracks");
    const storedColumns = () => client.getQueryData<Settings>(queryKeys.settings())?.layout?.tableColumns?.tracks;
    const kept: KeptView = { sortKey, sortDir, columns: storedColumns(), filters, text };
    withUndoToast(
      async () => {
        trackListViewStore.getState().setSort(view.sort, view.dir);
        if (JSON.stringify(storedColumns()) !== JSON.stringify(view.columns)) columnEdits.set(view.columns);
        setText(view.text);
        write({ liked: view.liked, labels: [], q: view.text.trim() });
        return kept;
      },
      (before) => {
        trackListViewStore.getState().setSort(before.sortKey, before.sortDir);
        if (Array.isArray(before.columns)) columnEdits.set(before.columns);
        else columnEdits.reset();
        setText(before.text);
        write(before.filters);
      },
      { message: tViews("applied"), undoLabel: tViews("undo"), revertFailedKey: "components.track_views.undo_failed" },
    ).catch(() => {});
  };

  if (first.isPending) return <TrackListSkeleton />;
  // A first load that failed has nothing to show around it; a later query's failure shows in the
  // list, under a toolbar that can still change the filters.
  if (first.isError && !loadedOnce) {
    return <QueryBoundary isError error={first.error} onRetry={() => void first.refetch()} isRetrying={first.isFetching} />;
  }
  // While a new filter loads, the previous answer stays on screen with the state it gave.
  const basis = first.isPlaceholderData ? answered : filters;
  const total = first.data?.total ?? 0;
  if (total === 0 && !filtersActive(basis) && !first.isError) return <QueryBoundary isEmpty />;

  const onlyLiked = basis.liked && basis.labels.length === 0 && basis.q === "";
  const clearFilters = () => {
    setText("");
    write({ liked: false, labels: [], q: "" });
  };

  let content;
  if (first.isError || total > 0) {
    content = <TrackListView query={query} onSelectionCountChange={setSelectedCount} />;
  } else if (onlyLiked) {
    content = (
      <div data-zuno="liked-empty">
        <EmptyState
          icon={<Heart className="size-5" aria-hidden />}
          title={t("liked_empty_title")}
          description={t("liked_empty_hint")}
          action={
            <Button variant="outline" onClick={() => write({ ...filters, liked: false })}>
              {t("show_all")}
            </Button>
          }
        />
      </div>
    );
  } else {
    content = (
      <div data-zuno="filtered-empty">
        <EmptyState
          icon={<SearchX className="size-5" aria-hidden />}
          title={t("filtered_empty_title")}
          description={t("filtered_empty_hint")}
          action={
            <Button variant="outline" onClick={clearFilters}>
              {t("clear_filters")}
            </Button>
          }
        />
      </div>
    );
  }

  return (
    <div className="flex h-full flex-col">
      <TrackListToolbar
        liked={filters.liked}
        onLikedChange={(liked) => write({ ...filters, liked })}
        labels={filters.labels}
        onLabelsChange={(labels) => write({ ...filters, labels })}
        text={text}
        onTextChange={setText}
        filterFieldProps={fieldProps}
        filterRef={filterBox}
        sort={sortKey}
        dir={sortDir}
        viewMode={viewMode}
        onViewModeChange={(mode) => trackListViewStore.getState().setViewMode(mode)}
        selectedCount={selectedCount}
        views={{ current: { sort: sortKey, dir: sortDir, columns, text: filters.q, liked: filters.liked }, onApply: applyView }}
      />
      <TrackFilterChips filters={filters} onChange={write} onClearAll={clearFilters} focusFilter={() => filterBox.current?.focus()} />
      <div className="min-h-0 flex-1">{content}</div>
    </div>
  );
}
