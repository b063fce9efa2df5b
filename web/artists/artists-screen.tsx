// The Artists screen: every artist of the library as a round tile in a virtual grid, pulled whole
// in pages, filtered and sorted by the core, the filter, sort and direction in the address and in
// the artists browse memory (for the artist pages' Back link).
import { getRouteApi } from "@tanstack/react-router";
import { MicVocal, SearchX } from "lucide-react";
import { useCallback } from "react";

import { shownEmptyQuery } from "../i18n/fold-text";
import { useTranslator } from "../i18n/translate";
import { artistsBrowseStore } from "../ipc/browse-memory";
import { QueryBoundary } from "../ipc/query-boundary";
import { queryKeys } from "../ipc/query-keys";
import { catalogApi } from "../library/catalog-api";
import { usePlayArtistTile } from "../library/play-tiles";
import { ArtistTileGrid } from "../library/tile-grids";
import { useArtistRows } from "../library/use-album-rows";
import { validateArtistsSearch } from "../library/browse-search";
import { useBrowseScreen } from "../library/use-browse-screen";
import { Button } from "../ui/button";
import { EmptyState } from "../ui/empty-state";
import { GridSkeleton } from "../ui/grid-skeleton";
import { ScreenBrowseBar } from "../ui/screen-browse-bar";
import { ScreenHeader } from "../ui/screen-header";
import { SearchInput } from "../ui/search-input";
import { artistSortDefaults, artistSorts, type ArtistSort } from "./artist-rules";

const artistsRoute = getRouteApi("/artists");
const rememberSearch = artistsBrowseStore.getState().setSearch;
const loadingTiles = 24;
const tileMinWidth = 160;

export function ArtistsScreen() {
  const t = useTranslator("screens.artists");
  const search = validateArtistsSearch(artistsRoute.useSearch());
  const browse = useBrowseScreen<ArtistSort>({ path: "/artists", search, defaults: artistSortDefaults, remember: rememberSearch });
  const { q, sort, dir } = browse;

  const fetchPage = useCallback((offset: number, limit: number) => catalogApi.artistsPage({ text: q === "" ? null : q, sort, dir, offset, limit, liked: false, genre: null }), [q, sort, dir]);
  const list = useArtistRows(queryKeys.artists.browse({ text: q, sort, dir }), fetchPage);
  const play = usePlayArtistTile();
  const known = !list.isLoading && !list.isError;
  const some = known && list.total > 0;

  let content;
  if (list.isLoading) content = <GridSkeleton label={t("loading")} count={loadingTiles} minColumnWidth={tileMinWidth} shape="round" />;
  else if (list.isError) content = <QueryBoundary isError error={list.error} onRetry={list.refetch} isRetrying={list.isFetching} />;
  else if (list.artists.length === 0 && q === "") content = <EmptyState icon={<MicVocal className="size-5" aria-hidden />} title={t("empty_title")} description={t("empty_hint")} />;
  else if (list.artists.length === 0) {
    content = (
      <EmptyState
        icon={<SearchX className="size-5" aria-hidden />}
        title={t("no_match_title", { query: shownEmptyQuery(q, { ellipsis: true }) })}
        description={t("no_match_hint")}
        action={
          <Button variant="outline" onClick={browse.clear}>
            {t("clear_search")}
          </Button>
        }
      />
    );
  } else content = <ArtistTileGrid artists={list.artists} onPlay={play} label={t("list_label")} part="artists" />;

  const description = !known ? t("description") : q === "" ? t("description_count", { count: list.total }) : t("description_shown", { count: list.total });
  return (
    <div data-zuno="artists" className="flex h-full flex-col">
      <ScreenHeader title={t("title")} description={description} descriptionLive />
      {(some || q !== "") && (
        <ScreenBrowseBar
          search={(fieldClassName) => (
            <SearchInput
              {...browse.fieldProps}
              value={browse.text}
              onValueChange={browse.setText}
              aria-label={t("search_label")}
              placeholder={t("search_placeholder")}
              data-zuno-part="filter"
              className={fieldClassName}
            />
          )}
          sorts={artistSorts.map((value) => ({ value, label: t(`sort.${value}`) }))}
          sort={sort}
          onSort={(value) => browse.chooseSort(value as ArtistSort)}
          direction={{ value: dir, label: t(dir === "asc" ? "dir_asc" : "dir_desc"), onFlip: browse.flip }}
        />
      )}
      <div className="min-h-0 flex-1 px-6">{content}</div>
    </div>
  );
}
