// The loading picture of a track-list screen: a toolbar strip of placeholder blocks over, by the
// view mode the page keeps, a table of 20 placeholder rows or 30 placeholder cards.
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { GridSkeleton } from "../ui/grid-skeleton";
import { Skeleton } from "../ui/skeleton";
import { trackListViewStore } from "./track-list-view-store";

const tableRows = 20;
const gridCards = 30;

function TableSkeleton() {
  const t = useTranslator("components.tracks_table.columns");
  return (
    <div className="flex flex-col text-xs text-muted-foreground">
      <div className="flex h-9 items-center gap-3 border-b border-border px-2">
        <span className="w-[2.25rem] shrink-0 text-center">#</span>
        <span className="min-w-0 flex-1">{t("title")}</span>
        <span className="min-w-0 flex-1">{t("artist")}</span>
        <span className="hidden w-[24%] shrink-0 md:block">{t("album")}</span>
        <span className="w-[4rem] shrink-0 text-end">{t("duration")}</span>
      </div>
      {Array.from({ length: tableRows }, (_, row) => (
        <div key={row} className="flex h-[52px] items-center gap-3 px-2">
          <div className="flex w-[2.25rem] shrink-0 justify-center">
            <Skeleton width={16} height={12} />
          </div>
          <div className="flex min-w-0 flex-1 items-center gap-3">
            <Skeleton width={40} height={40} className="shrink-0" />
            <div className="flex min-w-0 flex-1 flex-col gap-1.5">
              <Skeleton height={12} className="w-3/4" />
              <Skeleton height={10} className="w-1/2" />
            </div>
          </div>
          <div className="min-w-0 flex-1">
            <Skeleton height={12} className="w-2/3" />
          </div>
          <div className="hidden w-[24%] shrink-0 md:block">
            <Skeleton height={12} className="w-2/3" />
          </div>
          <div className="flex w-[4rem] shrink-0 justify-end">
            <Skeleton width={32} height={12} />
          </div>
        </div>
      ))}
    </div>
  );
}

export function TrackListSkeleton() {
  const tCommon = useTranslator("common.ui");
  const viewMode = useStore(trackListViewStore, (s) => s.viewMode);
  return (
    <div role="status" aria-busy="true" aria-label={tCommon("loading")} className="flex size-full flex-col overflow-hidden">
      <div className="flex h-14 shrink-0 items-center gap-3 px-6">
        <Skeleton width={120} height={24} />
        <div className="flex-1" />
        <Skeleton width={208} height={36} />
        <Skeleton width={96} height={36} />
        <Skeleton width={80} height={36} />
        <Skeleton width={72} height={36} />
      </div>
      <div className="min-h-0 flex-1 overflow-hidden px-6">{viewMode === "grid" ? <GridSkeleton count={gridCards} minColumnWidth={175} /> : <TableSkeleton />}</div>
    </div>
  );
}
