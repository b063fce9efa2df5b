// The Years screen: decade chips, then the chosen decade's year chips, above the albums of the
// chosen range, and "Play all" for that range. The choice lives in the address; every chip press
// replaces the history entry.
import { useQuery } from "@tanstack/react-query";
import { getRouteApi, useNavigate } from "@tanstack/react-router";
import { CalendarDays, Disc3, Play } from "lucide-react";
import { useCallback, useMemo, type ReactNode } from "react";

import { validateYearsSearch } from "./years-search";
import { formatNumber } from "../i18n/format-number";
import { useTranslator } from "../i18n/translate";
import { QueryBoundary } from "../ipc/query-boundary";
import { queryKeys } from "../ipc/query-keys";
import { catalogApi } from "../library/catalog-api";
import { usePlayFromList } from "../library/play-from-list";
import { usePlayAlbumTile } from "../library/play-tiles";
import { useAlbumRows } from "../library/use-album-rows";
import { AlbumTileGrid } from "../library/tile-grids";
import type { TrackListQuery } from "../library/track-list-query";
import { Button } from "../ui/button";
import { Chip } from "../ui/chip";
import { EmptyState } from "../ui/empty-state";
import { GridSkeleton } from "../ui/grid-skeleton";
import { ScreenHeader } from "../ui/screen-header";
import { decadesOf, yearSelection, type YearSelection } from "./year-rules";
import { yearsListOptions } from "./years-query";

const yearsRoute = getRouteApi("/years");

function CountedChip({ selected, onClick, label, count }: { selected: boolean; onClick: () => void; label: string; count: number }) {
  const t = useTranslator("screens.years");
  return (
    <Chip selected={selected} onClick={onClick} showCheck={false}>
      {label}
      <span aria-hidden="true" className="tabular-nums text-muted-foreground">
        {formatNumber(count)}
      </span>
      <span className="sr-only">{t("songs_count_sr", { count })}</span>
    </Chip>
  );
}

function ChipGroup({ legend, part, children }: { legend: string; part: string; children: ReactNode }) {
  return (
    <fieldset data-zuno-part={part} className="min-w-0">
      <legend className="sr-only">{legend}</legend>
      <div className="flex gap-1.5 overflow-x-auto py-1">{children}</div>
    </fieldset>
  );
}

function RangeAlbums({ selection }: { selection: YearSelection }) {
  const t = useTranslator("screens.years");
  const { yearMin, yearMax } = selection;
  const fetchPage = useCallback(
    (offset: number, limit: number) => catalogApi.albumsPage({ text: null, sort: "artist", dir: "asc", offset, limit, liked: false, genre: null, yearMin, yearMax }),
    [yearMin, yearMax],
  );
  const { albums, isLoading, isError, error, refetch, isFetching } = useAlbumRows(queryKeys.years.albums(yearMin, yearMax), fetchPage);
  const play = usePlayAlbumTile();
  if (isLoading) return <GridSkeleton />;
  if (isError) return <QueryBoundary isError error={error} onRetry={refetch} isRetrying={isFetching} />;
  if (albums.length === 0) return <EmptyState icon={<Disc3 className="size-5" aria-hidden />} title={t("albums_empty_title")} description={t("albums_empty_hint")} />;
  const label = selection.year === null ? t("albums_of_decade", { year: selection.decade.start }) : t("albums_of_year", { year: selection.year });
  return <AlbumTileGrid albums={albums} onPlay={play} label={label} />;
}

/** The range's songs by artist, from A. */
function useRangeQuery(yearMin: number | null, yearMax: number | null): TrackListQuery {
  return useMemo(() => ({ sort: "artist", dir: "asc", text: "", yearMin, yearMax }), [yearMin, yearMax]);
}

export function YearsScreen() {
  const t = useTranslator("screens.years");
  const search = validateYearsSearch(yearsRoute.useSearch());
  const navigate = useNavigate();
  const years = useQuery(yearsListOptions());
  const decades = useMemo(() => decadesOf(years.data ?? []), [years.data]);
  const selection = yearSelection(decades, search);
  const yearMin = selection?.yearMin ?? null;
  const yearMax = selection?.yearMax ?? null;
  const { play } = usePlayFromList(useRangeQuery(yearMin, yearMax));
  const choose = (next: { decade: number; year?: number }) => void navigate({ to: "/years", search: next, replace: true });

  let content;
  if (years.isPending) content = <GridSkeleton label={t("loading")} />;
  else if (years.isError) content = <QueryBoundary isError error={years.error} onRetry={() => void years.refetch()} isRetrying={years.isFetching} />;
  else if (!selection) content = <EmptyState icon={<CalendarDays className="size-5" aria-hidden />} title={t("empty_title")} description={t("empty_hint")} />;
  else {
    const start = selection.decade.start;
    content = (
      <div className="flex h-full flex-col gap-2">
        <ChipGroup legend={t("decades_label")} part="decades">
          {decades.map((decade) => (
            <CountedChip
              key={decade.start}
              selected={decade.start === start}
              onClick={() => choose({ decade: decade.start })}
              label={t("decade", { year: decade.start })}
              count={decade.trackCount}
            />
          ))}
        </ChipGroup>
        <ChipGroup legend={t("years_label", { decade: start })} part="years">
          <Chip selected={selection.year === null} onClick={() => choose({ decade: start })} showCheck={false}>
            {t("whole_decade", { year: start })}
          </Chip>
          {selection.decade.years.map((row) => (
            <CountedChip key={row.year} selected={row.year === selection.year} onClick={() => choose({ decade: start, year: row.year })} label={String(row.year)} count={row.trackCount} />
          ))}
        </ChipGroup>
        <div className="min-h-0 flex-1">
          <RangeAlbums selection={selection} />
        </div>
      </div>
    );
  }

  const playLabel = selection ? (selection.year === null ? t("play_decade", { year: selection.decade.start }) : t("play_year", { year: selection.year })) : "";
  return (
    <div data-zuno="years" className="flex h-full flex-col">
      <ScreenHeader
        title={t("title")}
        description={t("description")}
        actions={
          selection ? (
            <Button data-zuno-part="play-all" aria-label={playLabel} title={playLabel} onClick={() => void play(0)}>
              <Play className="size-4" aria-hidden />
              {t("play_all")}
            </Button>
          ) : undefined
        }
      />
      <div className="min-h-0 flex-1 px-6">{content}</div>
    </div>
  );
}
