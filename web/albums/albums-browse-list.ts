// The Albums screen's first page of its whole list, under the key the screen reads it by, for the
// validated search of an address: the screen asks for its pages through it, and a navigation to
// the screen starts its first page before the screen's module has drawn (see navigation-reads).
import type { QueryClient } from "@tanstack/react-query";

import { queryKeys } from "../ipc/query-keys";
import { albumSortDefaults, effectiveDirection, validateAlbumsSearch } from "../library/browse-search";
import { catalogApi } from "../library/catalog-api";
import { wholeListOptions } from "../library/use-album-rows";
import type { AlbumPageDto } from "../ipc/generated/wire-types";

type AlbumSort = keyof typeof albumSortDefaults;

/** The list the screen shows for a filter `q` ("" for none), a sort and its direction. */
export interface AlbumsBrowse {
  q: string;
  sort: AlbumSort;
  dir: "asc" | "desc";
}

export const albumsBrowseKey = ({ q, sort, dir }: AlbumsBrowse) => queryKeys.albums.browse({ text: q, sort, dir });

/** One page of the list. The first page's ask and answer are marked in the page's timeline, for
 * measuring an arrival's time beside the core's. */
export async function albumsBrowsePage({ q, sort, dir }: AlbumsBrowse, offset: number, limit: number): Promise<AlbumPageDto> {
  if (offset === 0) performance.mark("zuno:albums-page-ask");
  const page = await catalogApi.albumsPage({ text: q === "" ? null : q, sort, dir, offset, limit, liked: false, genre: null, yearMin: null, yearMax: null });
  if (offset === 0) performance.mark("zuno:albums-page-answer");
  return page;
}

/** The list an address's search (as the router holds it) shows. */
export function albumsBrowseOf(search: Record<string, unknown>): AlbumsBrowse {
  const valid = validateAlbumsSearch(search);
  return { q: valid.q ?? "", sort: valid.sort, dir: effectiveDirection(valid, albumSortDefaults) };
}

/** Starts the first page of the list `search` shows, as the screen's loader would ask for it:
 * nothing when it is cached or on the way already. */
export function prefetchAlbumsBrowse(client: QueryClient, search: Record<string, unknown>): Promise<void> {
  const browse = albumsBrowseOf(search);
  return client.prefetchInfiniteQuery(wholeListOptions(albumsBrowseKey(browse), (offset, limit) => albumsBrowsePage(browse, offset, limit)));
}
