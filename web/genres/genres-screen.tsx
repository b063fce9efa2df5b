// The Genres screen: every genre of the library as a card in a virtual grid, filtered in the page
// by the text fold and ordered by name or by song count. The filter and sort live in the address
// (the filter written 150 ms after the last keystroke) and in memory for the genre pages' link
// back here.
import { useQuery } from "@tanstack/react-query";
import { getRouteApi, useNavigate } from "@tanstack/react-router";
import { SearchX, Tags } from "lucide-react";
import { useCallback, useEffect, useMemo } from "react";

import { shownEmptyQuery } from "../i18n/fold-text";
import { useTranslator } from "../i18n/translate";
import { QueryBoundary } from "../ipc/query-boundary";
import { validateGenresSearch } from "./genres-search";
import { Button } from "../ui/button";
import { EmptyState } from "../ui/empty-state";
import { GridSkeleton } from "../ui/grid-skeleton";
import { useKeptText } from "../ui/kept-text";
import { ScreenBrowseBar } from "../ui/screen-browse-bar";
import { ScreenHeader } from "../ui/screen-header";
import { SearchInput } from "../ui/search-input";
import { VirtualGrid } from "../ui/virtual-grid";
import { GenreCard } from "./genre-card";
import { genresListOptions } from "./genre-queries";
import { shownGenres, type GenreSort } from "./genre-rules";
import { genresScreenStore } from "./genres-screen-store";
import type { GenreRowDto } from "../ipc/generated/wire-types";

export const genreFilterDelayMs = 150;
const cardMinWidth = 176;
const cardHeight = (width: number) => width + 56;
const genreKey = (row: GenreRowDto) => row.genreId;

const genresRoute = getRouteApi("/genres");

export function GenresScreen() {
  const t = useTranslator("screens.genres");
  const search = validateGenresSearch(genresRoute.useSearch());
  const q = search.q ?? "";
  const sort = search.sort;
  const navigate = useNavigate();
  const write = useCallback(
    (next: { q: string; sort: GenreSort }) => void navigate({ to: "/genres", search: next.q === "" ? { sort: next.sort } : next, replace: true }),
    [navigate],
  );
  const settle = useCallback((text: string) => write({ q: text, sort }), [write, sort]);
  const { text, setText, fieldProps } = useKeptText({ value: q, onSettled: settle, delayMs: genreFilterDelayMs });
  useEffect(() => genresScreenStore.getState().remember(q, sort), [q, sort]);

  const genres = useQuery(genresListOptions());
  const rows = genres.data;
  const shown = useMemo(() => shownGenres(rows ?? [], q, sort), [rows, q, sort]);
  const renderCard = useCallback((row: GenreRowDto, _index: number, width: number) => <GenreCard row={row} t={t} width={width} />, [t]);

  const some = rows !== undefined && rows.length > 0;
  const clear = () => {
    setText("");
    write({ q: "", sort });
  };

  let content;
  if (genres.isPending) content = <GridSkeleton label={t("loading")} minColumnWidth={cardMinWidth} />;
  else if (genres.isError) content = <QueryBoundary isError error={genres.error} onRetry={() => void genres.refetch()} isRetrying={genres.isFetching} />;
  else if (!some) content = <EmptyState icon={<Tags className="size-5" aria-hidden />} title={t("empty_title")} description={t("empty_hint")} />;
  else if (shown.length === 0) {
    content = (
      <EmptyState
        icon={<SearchX className="size-5" aria-hidden />}
        title={t("no_match_title", { query: shownEmptyQuery(q, { ellipsis: true }) })}
        description={t("no_match_hint")}
        action={
          <Button variant="outline" onClick={clear}>
            {t("clear_search")}
          </Button>
        }
      />
    );
  } else {
    content = (
      <>
        {q !== "" && (
          <p role="status" className="sr-only">
            {t("shown_count", { count: shown.length })}
          </p>
        )}
        <VirtualGrid items={shown} label={t("list_label")} itemKey={genreKey} renderItem={renderCard} minColumnWidth={cardMinWidth} itemHeight={cardHeight} part="genres" />
      </>
    );
  }

  return (
    <div data-zuno="genres" className="flex h-full flex-col">
      <ScreenHeader title={t("title")} description={some ? t("description_count", { count: rows.length }) : t("description")} />
      {some && (
        <ScreenBrowseBar
          search={(fieldClassName) => (
            <SearchInput
              {...fieldProps}
              value={text}
              onValueChange={setText}
              aria-label={t("search_label")}
              placeholder={t("search_placeholder")}
              data-zuno-part="filter"
              className={fieldClassName}
            />
          )}
          sorts={[
            { value: "name", label: t("sort.name") },
            { value: "tracks", label: t("sort.tracks") },
          ]}
          sort={sort}
          onSort={(value) => write({ q, sort: value as GenreSort })}
        />
      )}
      <div className="min-h-0 flex-1 px-6">{content}</div>
    </div>
  );
}
