// The Tracks screen's toolbar, left to right: the heading, the sort (table view only), the
// selection count, the filter box, "Liked only", the label filter, the saved views, the column
// chooser (table view only) and the table/grid switch.
import { Grid3x3, Heart, List } from "lucide-react";
import type { Ref } from "react";

import { LabelFilter } from "../collections/label-filter";
import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import { SearchInput } from "../ui/search-input";
import { Tooltip } from "../ui/tooltip";
import { ColumnsMenu } from "./columns-menu";
import type { TrackViewMode } from "./track-list-view-store";
import { TrackViewsMenu, type TrackViewsMenuProps } from "./track-views-menu";
import type { SortDirDto, TrackSortDto } from "../ipc/generated/wire-types";

export interface TrackListToolbarProps {
  liked: boolean;
  onLikedChange: (liked: boolean) => void;
  labels: readonly number[];
  onLabelsChange: (labels: number[]) => void;
  text: string;
  onTextChange: (text: string) => void;
  /** The focus handlers of the kept filter text (`useKeptText`). */
  filterFieldProps: { onFocus: () => void; onBlur: () => void };
  filterRef: Ref<HTMLInputElement>;
  sort: TrackSortDto;
  dir: SortDirDto;
  viewMode: TrackViewMode;
  onViewModeChange: (mode: TrackViewMode) => void;
  selectedCount: number;
  views: TrackViewsMenuProps;
}

export function TrackListToolbar({ filterRef, filterFieldProps, ...props }: TrackListToolbarProps) {
  const { liked, text, sort, dir, viewMode, selectedCount } = props;
  const t = useTranslator("components.track_list_toolbar");
  const tColumns = useTranslator("components.tracks_table.columns");
  const table = viewMode === "table";
  return (
    <div data-zuno="track-list-toolbar" className="flex flex-wrap items-center gap-2 px-6 py-3">
      <h1 className="me-2 truncate font-display text-2xl font-semibold">{liked ? t("liked_title") : t("title")}</h1>
      {table && sort !== "relevance" && (
        <span data-zuno-part="sort" className="text-sm text-muted-foreground">
          {t(dir === "asc" ? "sorted_asc" : "sorted_desc", { column: tColumns(sort).toLocaleLowerCase() })}
        </span>
      )}
      {selectedCount > 0 && (
        // The table announces its own selection.
        <span data-zuno-part="selected-count" aria-hidden="true" className="text-sm text-muted-foreground">
          {t("selected", { count: selectedCount })}
        </span>
      )}
      <div className="flex-1" />
      <Tooltip content={t("filter_title")}>
        <SearchInput
          {...filterFieldProps}
          ref={filterRef}
          data-zuno-part="filter"
          className="w-[13rem]"
          aria-label={t("filter_label")}
          placeholder={t("filter_placeholder")}
          value={text}
          onValueChange={props.onTextChange}
        />
      </Tooltip>
      <Button
        variant="ghost"
        size="sm"
        data-zuno-part="liked-filter"
        aria-pressed={liked}
        className={cn(liked && "bg-accent text-accent-foreground")}
        icon={<Heart className={cn("size-4", liked && "fill-current text-primary")} aria-hidden />}
        onClick={() => props.onLikedChange(!liked)}
      >
        {t("liked_only")}
      </Button>
      <LabelFilter selected={props.labels} onChange={props.onLabelsChange} chips={false} />
      <TrackViewsMenu {...props.views} />
      {table && <ColumnsMenu context="tracks" />}
      <div className="flex items-center rounded-md border border-border p-0.5">
        {(
          [
            ["table", "view_table", List],
            ["grid", "view_grid", Grid3x3],
          ] as const
        ).map(([mode, key, Icon]) => (
          <Button
            key={mode}
            variant="ghost"
            size="sm"
            aria-pressed={viewMode === mode}
            className={cn("h-7 px-2", viewMode === mode && "bg-accent text-accent-foreground")}
            icon={<Icon className="size-4" aria-hidden />}
            onClick={() => props.onViewModeChange(mode)}
          >
            {t(key)}
          </Button>
        ))}
      </div>
    </div>
  );
}
