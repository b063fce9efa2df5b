// "Sort view": the keys a playlist's page can be viewed by and, once sorted, the direction.
// Choosing the current key keeps its direction; another key starts ascending.
import { ArrowUpDown } from "lucide-react";

import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from "../ui/dropdown-menu";
import { MenuCheckboxItem, MenuLabel, MenuSeparator } from "../ui/menu";
import type { PlaylistItemSort, PlaylistView, SortDir } from "./playlist-items";

export const playlistItemSorts: readonly PlaylistItemSort[] = ["custom", "title", "artist", "album", "added", "duration"];

/** The view after choosing `sort` from the menu. */
export const chooseSort = (view: PlaylistView, sort: PlaylistItemSort): PlaylistView => (sort === view.sort ? view : { sort, dir: "asc" });

export function PlaylistSortMenu({ view, onChange }: { view: PlaylistView; onChange: (view: PlaylistView) => void }) {
  const t = useTranslator("screens.playlist_detail");
  const sorted = view.sort !== "custom";
  const setDir = (dir: SortDir) => onChange({ sort: view.sort, dir });
  return (
    <DropdownMenu>
      <DropdownMenuTrigger>
        <Button variant={sorted ? "secondary" : "ghost"} size="sm" data-zuno-part="sort" data-active={sorted || undefined}>
          <ArrowUpDown className="size-4" aria-hidden />
          {`${t("sort_label")}: ${t(`sort_${view.sort}`)}`}
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" label={t("sort_label")}>
        {playlistItemSorts.map((sort) => (
          <MenuCheckboxItem key={sort} radio checked={view.sort === sort} onCheckedChange={() => onChange(chooseSort(view, sort))}>
            {t(`sort_${sort}`)}
          </MenuCheckboxItem>
        ))}
        {sorted && (
          <>
            <MenuSeparator />
            <MenuLabel>{`${t("sort_asc")} / ${t("sort_desc")}`}</MenuLabel>
            <MenuCheckboxItem radio checked={view.dir === "asc"} onCheckedChange={() => setDir("asc")}>
              {t("sort_dir_asc")}
            </MenuCheckboxItem>
            <MenuCheckboxItem radio checked={view.dir === "desc"} onCheckedChange={() => setDir("desc")}>
              {t("sort_dir_desc")}
            </MenuCheckboxItem>
          </>
        )}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
