// The Lyrics tab of a search: songs found by a line of their words, from 2 characters of trimmed
// text. The hits' songs are read in one `tracks_by_ids` call and a hit whose song is not returned
// is left out; each row shows the hit's snippet with the match marked, and plays that one song.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Link } from "@tanstack/react-router";
import { FileText, SearchX, TextCursorInput } from "lucide-react";
import { useLayoutEffect, useMemo } from "react";

import { useTranslator } from "../i18n/translate";
import { QueryBoundary } from "../ipc/query-boundary";
import { rowsById, trackRowsOptions } from "../library/track-queries";
import { useLyricsSearch } from "../lyrics/lyrics-queries";
import { Button } from "../ui/button";
import { EmptyState } from "../ui/empty-state";
import { VirtualList } from "../ui/virtual-list";
import { hitTrackIds, lyricsQueryMinLength, prefetchHitSongs, type LyricsTextWanted } from "./lyrics-hits-search";
import { LyricsSnippet } from "./lyrics-snippet";
import { SearchRowsSkeleton } from "./search-all-tab";
import { SearchRow, searchRowHeight, trackTexts } from "./search-row";
import type { LyricsHitDto } from "../ipc/generated/wire-types";
import type { SearchResultPlay } from "./use-search-results";

const noHits: LyricsHitDto[] = [];

export function SearchLyricsTab({ query, play, wantedRef }: { query: string; play: SearchResultPlay; wantedRef: LyricsTextWanted }) {
  const t = useTranslator("screens.search");
  const text = query.trim();
  const client = useQueryClient();
  // The hits' songs are asked for as soon as the hits of the text shown come in, not after they
  // render (the screen may have started that search already, as the box's text settled).
  useLayoutEffect(() => {
    wantedRef.current = text;
    return () => {
      wantedRef.current = null;
    };
  }, [text, wantedRef]);
  const search = useLyricsSearch(text, (answer, searched) => {
    if (searched === wantedRef.current) prefetchHitSongs(client, answer);
  });
  const hits = search.data?.hits ?? noHits;
  const ids = useMemo(() => hitTrackIds(hits), [hits]);
  const tracks = useQuery({ ...trackRowsOptions(ids), select: rowsById });

  if (text.length < lyricsQueryMinLength) {
    return <EmptyState icon={<TextCursorInput className="size-5" aria-hidden />} title={t("lyrics_short_title")} description={t("lyrics_short_hint")} />;
  }
  if (search.isPending) return <SearchRowsSkeleton label={t("loading")} />;
  if (!search.data) return <QueryBoundary isError error={search.error} onRetry={() => void search.refetch()} isRetrying={search.isFetching} />;
  const answer = search.data;
  if (!answer.enabled) {
    return (
      <EmptyState
        icon={<FileText className="size-5" aria-hidden />}
        title={t("lyrics_disabled_title")}
        description={t("lyrics_disabled_hint")}
        action={
          <Button asChild variant="outline">
            <Link to={"/settings" as never}>{t("lyrics_open_settings")}</Link>
          </Button>
        }
      />
    );
  }
  // The hits wait for their songs, and the rows shown belong to these hits.
  if (ids.length > 0 && tracks.isError) return <QueryBoundary isError error={tracks.error} onRetry={() => void tracks.refetch()} isRetrying={tracks.isFetching} />;
  if (ids.length > 0 && (tracks.isPending || tracks.isPlaceholderData)) return <SearchRowsSkeleton label={t("loading")} />;
  const rows = ids.length > 0 ? tracks.data : undefined;
  const shown = hits.filter((hit) => rows?.has(hit.trackId));
  const pending =
    answer.pending > 0 ? (
      <p role="status" data-zuno-part="lyrics-pending" className="px-2 py-1 text-xs text-muted-foreground">
        {t("lyrics_pending", { count: answer.pending })}
      </p>
    ) : null;
  return (
    <div data-zuno-part="lyrics" aria-busy={search.isPlaceholderData || undefined} className="flex h-full min-h-0 flex-col">
      {pending}
      {shown.length === 0 ? (
        <EmptyState icon={<SearchX className="size-5" aria-hidden />} title={t("lyrics_empty_title")} description={t("lyrics_empty_hint")} />
      ) : (
        <div className="min-h-0 flex-1">
          <VirtualList
            items={shown}
            label={t("lyrics_list_label", { query: text })}
            itemKey={(hit) => hit.trackId}
            rowHeight={searchRowHeight}
            part="lyrics-hits"
            scrollRestorationId="search-lyrics"
            renderItem={(hit) => {
              const texts = trackTexts(rows!.get(hit.trackId)!, t);
              return <SearchRow kind="track" texts={texts} subtitle={<LyricsSnippet snippet={hit.snippet} />} label={t("play_named", { name: texts.title })} onPlay={() => play.song(hit.trackId)} />;
            }}
          />
        </div>
      )}
    </div>
  );
}
