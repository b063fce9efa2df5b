// The Search screen: a box (focused on arrival) with the search tips; without a query the recent
// searches; with one, tabs over the preview (All), over every match (Songs, Albums, Artists,
// Playlists) and over the lyrics, with the totals as badges and a hidden count of the results.
import { useQueryClient } from "@tanstack/react-query";
import { memo, useCallback, useEffect, useRef, useState } from "react";

import { useTranslator } from "../i18n/translate";
import { cn } from "../ui/cn";
import { ScreenHeader } from "../ui/screen-header";
import { SearchInput } from "../ui/search-input";
import { maxTextLength } from "../ui/search-rules";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../ui/tabs";
import { startLyricsHitsSearch, type LyricsTextWanted } from "./lyrics-hits-search";
import { RecentSearchesList } from "./recent-searches-list";
import { usePlaylistMatches } from "./playlist-matches";
import { SearchAllTab } from "./search-all-tab";
import { SearchLyricsTab } from "./search-lyrics-tab";
import { SearchPlaylistsTab } from "./search-playlists-tab";
import { useSearchPreview } from "./search-preview";
import { SearchAlbumsTab, SearchArtistsTab, SearchSongsTab } from "./search-result-tabs";
import { withSearchTip } from "./search-terms";
import { SearchTips } from "./search-tips";
import { useSearchAddress, type SearchTab } from "./use-search-address";
import { useRecentSearches } from "./use-recent-searches";
import { useSearchResultPlay, type SearchResultPlay } from "./use-search-results";
import type { SearchPreview } from "./search-preview";
import type { PlaylistDto } from "../ipc/generated/wire-types";

function Badge({ count }: { count: number }) {
  if (count <= 0) return null;
  return (
    <span data-zuno-part="badge" className="rounded-full bg-muted px-1.5 text-xs tabular-nums text-muted-foreground">
      {count}
    </span>
  );
}

interface SearchResultsProps {
  q: string;
  tab: SearchTab;
  answer: SearchPreview | undefined;
  /** The answer shown is an older query's. */
  stale: boolean;
  playlists: PlaylistDto[];
  play: SearchResultPlay;
  recent: ReturnType<typeof useRecentSearches>;
  searchNow: (text: string) => void;
  showAll: (tab: SearchTab) => void;
  writeTab: (tab: SearchTab) => void;
  /** The text the Lyrics tab shows or is about to show, for its early search. */
  lyricsWanted: LyricsTextWanted;
}

type ResultTabsProps = Omit<SearchResultsProps, "recent" | "searchNow"> & { remember: (text: string) => void };

const ResultTabs = memo(function ResultTabs({ q, tab, answer, stale, playlists, play, remember, showAll, writeTab, lyricsWanted }: ResultTabsProps) {
  const t = useTranslator("screens.search");
  const query = q.trim();
  const answered = answer !== undefined && !stale;
  const total = answer ? answer.trackTotal + answer.albumTotal + answer.artistTotal + playlists.length : 0;
  return (
    <Tabs value={tab} onValueChange={(next) => writeTab(next as SearchTab)} className="min-h-0 flex-1">
      <TabsList label={t("tabs_label")}>
        <TabsTrigger value="all">{t("tabs.all")}</TabsTrigger>
        <TabsTrigger value="tracks" badge={<Badge count={answer?.trackTotal ?? 0} />}>
          {t("tabs.tracks")}
        </TabsTrigger>
        <TabsTrigger value="albums" badge={<Badge count={answer?.albumTotal ?? 0} />}>
          {t("tabs.albums")}
        </TabsTrigger>
        <TabsTrigger value="artists" badge={<Badge count={answer?.artistTotal ?? 0} />}>
          {t("tabs.artists")}
        </TabsTrigger>
        <TabsTrigger value="playlists" badge={<Badge count={playlists.length} />}>
          {t("tabs.playlists")}
        </TabsTrigger>
        <TabsTrigger value="lyrics">{t("tabs.lyrics")}</TabsTrigger>
      </TabsList>
      <div role="status" data-zuno-part="summary" className="sr-only">
        {answered ? t("summary", { count: total, query }) : ""}
      </div>
      <TabsContent value="all" focusable={false} className="min-h-0 flex-1">
        <SearchAllTab query={q} preview={answer} playlists={playlists} stale={stale} play={play} onShowAll={showAll} />
      </TabsContent>
      <TabsContent value="tracks" focusable={false} className="min-h-0 flex-1">
        <SearchSongsTab query={q} onPlayed={() => remember(query)} />
      </TabsContent>
      <TabsContent value="albums" focusable={false} className="min-h-0 flex-1">
        <SearchAlbumsTab query={q} onGridClick={() => remember(query)} />
      </TabsContent>
      <TabsContent value="artists" focusable={false} className="min-h-0 flex-1">
        <SearchArtistsTab query={q} play={play} />
      </TabsContent>
      <TabsContent value="playlists" focusable={false} className="min-h-0 flex-1">
        <SearchPlaylistsTab query={q} playlists={playlists} play={play} />
      </TabsContent>
      <TabsContent value="lyrics" focusable={false} className="min-h-0 flex-1">
        <SearchLyricsTab query={q} play={play} wantedRef={lyricsWanted} />
      </TabsContent>
    </Tabs>
  );
});

function hasMatches(answer: SearchPreview | undefined, playlists: readonly PlaylistDto[]): boolean {
  return answer !== undefined && answer.trackTotal + answer.albumTotal + answer.artistTotal + playlists.length > 0;
}

// Everything under the box: drawn again only when the address, the answer or the recent searches
// change, never for a key typed into the box. While the box is empty the last query's results stay
// drawn beneath the recent searches, hidden and inert, when they hold any match: the next query then
// shows them again (dimmed until its answer) and rewrites their texts, instead of building and
// laying out the whole tab again.
const SearchResults = memo(function SearchResults({ q, tab, answer, stale, playlists, play, recent, searchNow, showAll, writeTab, lyricsWanted }: SearchResultsProps) {
  const empty = q.trim() === "";
  const [kept, setKept] = useState<string | null>(empty ? null : q);
  if (!empty && kept !== q) setKept(q);
  const shownQ = empty ? kept : q;
  const drawTabs = shownQ !== null && (!empty || hasMatches(answer, playlists));
  return (
    <div className="relative flex min-h-0 flex-1 flex-col">
      {drawTabs && (
        <div inert={empty} className={cn("flex min-h-0 flex-1 flex-col", empty && "invisible")}>
          <ResultTabs
            q={shownQ}
            tab={tab}
            answer={answer}
            stale={stale}
            playlists={playlists}
            play={play}
            remember={recent.remember}
            showAll={showAll}
            writeTab={writeTab}
            lyricsWanted={lyricsWanted}
          />
        </div>
      )}
      {empty && (
        <div className={cn("flex flex-col", drawTabs && "absolute inset-0 overflow-y-auto")}>
          <RecentSearchesList recent={recent.recent} onUse={searchNow} onForget={recent.forget} onClear={recent.clear} />
        </div>
      )}
    </div>
  );
});

export function SearchScreen() {
  const t = useTranslator("screens.search");
  const client = useQueryClient();
  const lyricsTextRef = useRef<LyricsTextWanted["current"]>(null);
  // The Lyrics tab's search starts as the box's text settles, not once the new address renders.
  const address = useSearchAddress((next, shownTab) => {
    if (shownTab === "lyrics") startLyricsHitsSearch(client, next, lyricsTextRef);
  });
  const { q, tab, text, setText, fieldProps, commit, writeTab } = address;
  const recent = useRecentSearches();
  const box = useRef<HTMLInputElement>(null);
  const screen = useRef<HTMLDivElement>(null);
  // What takes focus once the screen shows the change that asked for it: the box, or a tab once
  // it is the selected one.
  const focusNext = useRef<{ box: true } | { tab: SearchTab } | null>(null);

  const preview = useSearchPreview(q);
  const answer = preview.data;
  const play = useSearchResultPlay(q, answer, recent.remember);
  const playlists = usePlaylistMatches(q);

  useEffect(() => box.current?.focus(), []);
  // After every render, so after the tips popover has given focus back to its button on closing.
  useEffect(() => {
    const wanted = focusNext.current;
    if (wanted === null) return;
    if ("box" in wanted) {
      focusNext.current = null;
      box.current?.focus();
    } else if (wanted.tab === tab) {
      focusNext.current = null;
      screen.current?.querySelector<HTMLElement>('[role="tab"][aria-selected="true"]')?.focus();
    }
  });

  const searchNow = useCallback(
    (next: string) => {
      focusNext.current = { box: true };
      commit(next);
    },
    [commit],
  );
  const showAll = useCallback(
    (next: SearchTab) => {
      focusNext.current = { tab: next };
      writeTab(next);
    },
    [writeTab],
  );

  return (
    <div ref={screen} data-zuno="search" className="flex h-full flex-col px-6">
      <ScreenHeader flush title={t("title")} description={t("description")} />
      <div className="flex items-center gap-2 pb-3">
        <SearchInput
          ref={box}
          {...fieldProps}
          value={text}
          onValueChange={setText}
          onSubmit={(submitted) => {
            commit(submitted);
            recent.remember(submitted);
          }}
          maxLength={maxTextLength}
          aria-label={t("input_label")}
          placeholder={t("placeholder")}
          data-zuno-part="input"
          className="max-w-xl flex-1"
        />
        <SearchTips onPick={(example) => searchNow(withSearchTip(text, example))} />
      </div>
      <SearchResults
        q={q}
        tab={tab}
        answer={answer}
        stale={preview.isPlaceholderData}
        playlists={playlists}
        play={play}
        recent={recent}
        searchNow={searchNow}
        showAll={showAll}
        writeTab={writeTab}
        lyricsWanted={lyricsTextRef}
      />
    </div>
  );
}
