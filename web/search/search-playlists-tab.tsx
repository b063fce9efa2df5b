// The Playlists tab of a search: every playlist whose name holds the query, in a virtual list of
// result rows.
import { ListMusic } from "lucide-react";

import { useTranslator } from "../i18n/translate";
import { EmptyState } from "../ui/empty-state";
import { VirtualList } from "../ui/virtual-list";
import { playlistTexts, SearchRow, searchRowHeight } from "./search-row";
import type { PlaylistDto } from "../ipc/generated/wire-types";
import type { SearchResultPlay } from "./use-search-results";

export function SearchPlaylistsTab({ query, playlists, play }: { query: string; playlists: readonly PlaylistDto[]; play: SearchResultPlay }) {
  const t = useTranslator("screens.search");
  if (playlists.length === 0) return <EmptyState icon={<ListMusic className="size-5" aria-hidden />} title={t("playlists_empty_title")} description={t("tab_empty_hint")} />;
  return (
    <VirtualList
      items={playlists}
      label={t("playlists_list_label", { query: query.trim() })}
      itemKey={(row) => row.id}
      rowHeight={searchRowHeight}
      part="playlists"
      scrollRestorationId="search-playlists"
      renderItem={(row) => {
        const texts = playlistTexts(row, t);
        return <SearchRow kind="playlist" texts={texts} label={t("play_named", { name: texts.title })} onPlay={() => play.playlist(row)} />;
      }}
    />
  );
}
