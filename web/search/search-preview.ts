// The search preview: the first 8 songs (by relevance), albums and artists of a query with their
// totals, asked in three calls side by side. An answer stays fresh for 30 s, so a query typed
// again within that time is not asked again; while a new query loads the last answer is kept.
// The command palette shows the same preview.
import { keepPreviousData, queryOptions, useQuery, type QueryClient } from "@tanstack/react-query";

import { queryKeys } from "../ipc/query-keys";
import { catalogApi } from "../library/catalog-api";
import { trackListApi } from "../library/track-list-api";
import { buildTrackPageArgs } from "../library/track-list-query";
import type { AlbumRowDto, ArtistRowDto, TrackRowDto } from "../ipc/generated/wire-types";

export const searchPreviewLimit = 8;
export const searchPreviewFreshMs = 30_000;

export interface SearchPreview {
  tracks: TrackRowDto[];
  albums: AlbumRowDto[];
  artists: ArtistRowDto[];
  trackTotal: number;
  albumTotal: number;
  artistTotal: number;
}

// The last preview's ask and answer are marked in the page's timeline with their query, for
// measuring the drawn preview beside the calls as the page gets them; each mark replaces the
// last one of its name.
function markPreview(name: "zuno:search-preview-ask" | "zuno:search-preview-answer", text: string): void {
  performance.clearMarks(name);
  performance.mark(name, { detail: text });
}

async function readPreview(query: string): Promise<SearchPreview> {
  const text = query.trim();
  markPreview("zuno:search-preview-ask", text);
  const [tracks, albums, artists] = await Promise.all([
    trackListApi.page(buildTrackPageArgs({ sort: "relevance", dir: "desc", text }, 0, searchPreviewLimit)),
    catalogApi.albumsPage({ text, sort: "title", dir: "asc", offset: 0, limit: searchPreviewLimit, liked: false, genre: null, yearMin: null, yearMax: null }),
    catalogApi.artistsPage({ text, sort: "name", dir: "asc", offset: 0, limit: searchPreviewLimit, liked: false, genre: null }),
  ]);
  markPreview("zuno:search-preview-answer", text);
  return {
    tracks: tracks.rows,
    albums: albums.rows,
    artists: artists.rows,
    trackTotal: tracks.total,
    albumTotal: albums.total,
    artistTotal: artists.total,
  };
}

export const searchPreviewOptions = (query: string) =>
  queryOptions({
    queryKey: queryKeys.search.preview(query),
    queryFn: () => readPreview(query),
    staleTime: searchPreviewFreshMs,
    enabled: query.trim() !== "",
    placeholderData: keepPreviousData,
  });

export function useSearchPreview(query: string) {
  return useQuery(searchPreviewOptions(query));
}

/** Starts the preview's calls for a query about to be written to the address, so the core answers
 * while the page draws the address change; the screen's own query then takes that answer (or the
 * one still on its way) instead of asking again. A blank query asks nothing. Settles once the
 * answer (or the failure) is in the cache. */
export function prefetchSearchPreview(client: QueryClient, query: string): Promise<void> {
  if (query.trim() === "") return Promise.resolve();
  return client.prefetchQuery(searchPreviewOptions(query));
}
