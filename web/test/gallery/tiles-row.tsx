// The album and artist grids over the fake core's generated catalogue, each pulled whole by its
// loader. The address sets the scene: `albums` and `artists` in the catalogue, `tracks` in the
// track library, `kind=artists` shows the artist grid, `width` of the grid's box in rem. The
// filter box changes the list's key; the loaded count and total show beside it.
import { QueryClientProvider } from "@tanstack/react-query";
import { Outlet, RouterProvider, createRootRouteWithContext, createRoute } from "@tanstack/react-router";
import { useState } from "react";

import { createAppRouter, type RouterContext } from "../../app/routes/create-router";
import { queryClient } from "../../ipc/query-client";
import { queryKeys } from "../../ipc/query-keys";
import { catalogApi } from "../../library/catalog-api";
import { usePlayAlbumTile, usePlayArtistTile } from "../../library/play-tiles";
import { AlbumTileGrid, ArtistTileGrid } from "../../library/tile-grids";
import { useAlbumRows, useArtistRows } from "../../library/use-album-rows";
import { GridSkeleton } from "../../ui/grid-skeleton";
import { SearchInput } from "../../ui/search-input";
import { Toaster } from "../../ui/toaster";
import type { FakeCore } from "../fake-core/fake-core";

const params = new URLSearchParams(window.location.search);
const fake = () => (window as unknown as { __ZUNO_FAKE__?: { core: FakeCore } }).__ZUNO_FAKE__?.core;

function setScene(): void {
  const core = fake();
  if (!core) return;
  core.state.catalogue.albumCount = Number(params.get("albums") ?? "1234");
  core.state.catalogue.artistCount = Number(params.get("artists") ?? "97");
  core.state.trackLibrary.count = Number(params.get("tracks") ?? "0");
}
setScene();

function Albums({ text }: { text: string }) {
  const play = usePlayAlbumTile();
  const list = useAlbumRows(
    queryKeys.albums.browse({ text, sort: "artist", dir: "asc" }),
    (offset, limit) => catalogApi.albumsPage({ text: text || null, sort: "artist", dir: "asc", offset, limit, liked: false, genre: null, yearMin: null, yearMax: null }),
    true,
  );
  if (list.isLoading) return <GridSkeleton label="Loading albums" />;
  return (
    <>
      <output id="loaded">{`${list.albums.length}/${list.total}`}</output>
      <AlbumTileGrid albums={list.albums} onPlay={play} />
    </>
  );
}

function Artists({ text }: { text: string }) {
  const play = usePlayArtistTile();
  const list = useArtistRows(queryKeys.artists.browse({ text, sort: "name", dir: "asc" }), (offset, limit) =>
    catalogApi.artistsPage({ text: text || null, sort: "name", dir: "asc", offset, limit, liked: false, genre: null }),
  );
  if (list.isLoading) return <GridSkeleton label="Loading artists" />;
  return (
    <>
      <output id="loaded">{`${list.artists.length}/${list.total}`}</output>
      <ArtistTileGrid artists={list.artists} onPlay={play} />
    </>
  );
}

function Scene() {
  const [text, setText] = useState("");
  const width = Number(params.get("width") ?? "60");
  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 8, padding: 8 }}>
      <SearchInput id="filter" value={text} onValueChange={setText} aria-label="filter" style={{ width: 200 }} />
      <div id="grid-box" style={{ width: `${width}rem`, height: 600, display: "flex", flexDirection: "column" }}>
        {params.get("kind") === "artists" ? <Artists text={text} /> : <Albums text={text} />}
      </div>
      <Outlet />
    </div>
  );
}

const root = createRootRouteWithContext<RouterContext>()({ component: Scene });
const tree = root.addChildren([createRoute({ getParentRoute: () => root, path: "/library/albums", component: () => null })]);

export function TilesRow() {
  const [router] = useState(() => createAppRouter(tree, queryClient));
  return (
    <QueryClientProvider client={queryClient}>
      <RouterProvider router={router} />
      <Toaster />
    </QueryClientProvider>
  );
}
