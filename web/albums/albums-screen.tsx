// The Albums screen: every album of the library as a tile in a virtual grid, pulled whole in
// pages, filtered and sorted by the core. The filter, sort and direction live in the address and
// in the albums browse memory (for the album pages' Back link), with the tile size beside them.
import { getRouteApi } from "@tanstack/react-router";
import { Disc3, SearchX } from "lucide-react";
import { useCallback } from "react";
import { useStore } from "zustand";

import { shownEmptyQuery } from "../i18n/fold-text";
import { useTranslator } from "../i18n/translate";
import { albumsBrowseStore } from "../ipc/browse-memory";
import { QueryBoundary } from "../ipc/query-boundary";
import { usePlayAlbumTile } from "../library/play-tiles";
import { AlbumTileGrid } from "../library/tile-grids";
import { useAlbumRows } from "../library/use-album-rows";
import { validateAlbumsSearch } from "../library/browse-search";
import { useBrowseScreen } from "../library/use-browse-screen";
import { Button } from "../ui/button";
import { EmptyState } from "../ui/empty-state";
import { GridSkeleton } from "../ui/grid-skeleton";
import { ScreenBrowseBar } from "../ui/screen-browse-bar";
import { ScreenHeader } from "../ui/screen-header";
import { SearchInput } from "../ui/search-input";
import { Slider } from "../ui/slider";
import { albumSortDefaults, albumSorts, tileSizeRange, type AlbumSort } from "./album-rules";
import { albumsBrowseKey, albumsBrowsePage } from "./albums-browse-list";

const albumsRoute = getRouteApi("/albums");
const rememberSearch = albumsBrowseStore.getState().setSearch;
export const loadingTiles = 24;

export function AlbumsScreen() {
  const t = useTranslator("screens.albums");
  const search = validateAlbumsSearch(albumsRoute.useSearch());
  const browse = useBrowseScreen<AlbumSort>({ path: "/albums", search, defaults: albumSortDefaults, remember: rememberSearch });
  const { q, sort, dir } = browse;
  const tileSize = useStore(albumsBrowseStore, (s) => s.tileSize);

  const fetchPage = useCallback((offset: number, limit: number) => albumsBrowsePage({ q, sort, dir }, offset, limit), [q, sort, dir]);
  const list = useAlbumRows(albumsBrowseKey({ q, sort, dir }), fetchPage, true);
  const play = usePlayAlbumTile();
  const known = !list.isLoading && !list.isError;
  const some = known && list.total > 0;

  let content;
  if (list.isLoading) content = <GridSkeleton label={t("loading")} count={loadingTiles} minColumnWidth={tileSize} />;
  else if (list.isError) content = <QueryBoundary isError error={list.error} onRetry={list.refetch} isRetrying={list.isFetching} />;
  else if (list.albums.length === 0 && q === "") content = <EmptyState icon={<Disc3 className="size-5" aria-hidden />} title={t("empty_title")} description={t("empty_hint")} />;
  else if (list.albums.length === 0) {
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
  } else content = <AlbumTileGrid albums={list.albums} onPlay={play} label={t("list_label")} part="albums" minTileWidth={tileSize} />;

  const description = !known ? t("description") : q === "" ? t("description_count", { count: list.total }) : t("description_shown", { count: list.total });
  return (
    <div data-zuno="albums" className="flex h-full flex-col">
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
          sorts={albumSorts.map((value) => ({ value, label: t(`sort.${value}`) }))}
          sort={sort}
          onSort={(value) => browse.chooseSort(value as AlbumSort)}
          direction={{ value: dir, label: t(dir === "asc" ? "dir_asc" : "dir_desc"), onFlip: browse.flip }}
          trailing={
            <Slider
              value={tileSize}
              min={tileSizeRange.min}
              max={tileSizeRange.max}
              step={tileSizeRange.step}
              onValueChange={(size) => albumsBrowseStore.getState().setTileSize(size)}
              aria-label={t("size_label")}
              ariaValueText={t("size_value", { size: tileSize })}
              className="w-32"
            />
          }
        />
      )}
      <div className="min-h-0 flex-1 px-6">{content}</div>
    </div>
  );
}
