import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { catalogApi } from "../library/catalog-api";
import { albumsBrowseKey, albumsBrowseOf, prefetchAlbumsBrowse } from "./albums-browse-list";
import type { AlbumPageDto } from "../ipc/generated/wire-types";

const page: AlbumPageDto = { rows: [], total: 0 };
const args = (text: string | null, sort: string, dir: string) => ({ text, sort, dir, offset: 0, limit: 500, liked: false, genre: null, yearMin: null, yearMax: null });

describe("the Albums screen's first page read as a navigation starts", () => {
  let client: QueryClient;
  beforeEach(() => {
    client = new QueryClient({ defaultOptions: { queries: { staleTime: Number.POSITIVE_INFINITY, retry: false } } });
  });
  afterEach(() => vi.restoreAllMocks());

  it.each([
    ["no search: by artist, its own direction", {}, args(null, "artist", "asc")],
    ["a sort without dir takes that sort's own direction", { sort: "year" }, args(null, "year", "desc")],
    ["a dir against the sort's default and a filter", { sort: "year", dir: "asc", q: "night" }, args("night", "year", "asc")],
    ["an unknown sort falls back as the screen's validator does", { sort: "colour", dir: "desc" }, args(null, "artist", "desc")],
  ])("%s", async (_name, search, expected) => {
    const asked = vi.spyOn(catalogApi, "albumsPage").mockResolvedValue(page);
    await prefetchAlbumsBrowse(client, search);
    expect(asked.mock.calls).toEqual([[expected]]);
    // Under the key the screen reads its list by, as the first of its pages.
    expect(client.getQueryData(albumsBrowseKey(albumsBrowseOf(search)))).toEqual({ pages: [page], pageParams: [0] });
  });

  it("reads nothing again that the cache holds", async () => {
    const asked = vi.spyOn(catalogApi, "albumsPage").mockResolvedValue(page);
    await prefetchAlbumsBrowse(client, { sort: "title" });
    await prefetchAlbumsBrowse(client, { sort: "title", dir: "asc" });
    expect(asked).toHaveBeenCalledTimes(1);
  });
});
