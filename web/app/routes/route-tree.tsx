// The route tree: `/` (and the page shell's own path), which leads to the start page, and each
// screen's route as the screen arrives. Until then a path shows the router's "Not Found".
import { createRootRouteWithContext, createRoute, redirect } from "@tanstack/react-router";

import { prefetchShownFolder } from "../../folders/folder-prefetch";
import { appInfoQueryOptions } from "../../settings/app-info-query";
import { AppRoot } from "../app-root";
import type { RouterContext } from "./create-router";
import { lazyScreen } from "./lazy-screen";
import {
  validateAlbumsSearch,
  validateArtistsSearch,
  validateFoldersSearch,
  validateGenreDetailSearch,
  validateGenresSearch,
  validateHealthSearch,
  validateHistorySearch,
  validateLikedSearch,
  validatePlaylistDetailSearch,
  validatePlaylistsSearch,
  validateSearchSearch,
  validateSettingsSearch,
  validateTimeMachineSearch,
  validateTracksSearch,
  validateYearsSearch,
} from "./route-search";
import { resolveStartPage } from "./start-page";
import { importTracksScreen } from "./tracks-screen-import";

export const rootRoute = createRootRouteWithContext<RouterContext>()({ component: AppRoot });

const toStartPage = async ({ context }: { context: RouterContext }) => {
  const target = await resolveStartPage(context.queryClient);
  throw redirect({ to: target.to as never, search: target.search as never });
};

const startRoute = createRoute({ getParentRoute: () => rootRoute, path: "/", beforeLoad: toStartPage });
// The window opens the page shell by its file name: it leads where `/` does.
const pageShellRoute = createRoute({ getParentRoute: () => rootRoute, path: "/index.html", beforeLoad: toStartPage });

const settingsRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/settings",
  validateSearch: validateSettingsSearch,
  // The program's information is in the cache before the screen shows.
  loader: ({ context }) => context.queryClient.prefetchQuery(appInfoQueryOptions()),
  component: lazyScreen(() => import("../../settings/settings-screen"), "SettingsScreen"),
});

const homeRoute = createRoute({ getParentRoute: () => rootRoute, path: "/home", component: lazyScreen(() => import("../../home/home-screen"), "HomeScreen") });

// Fetched as the page starts when the page opens on it (see `first-reads`).
const tracksRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/tracks",
  validateSearch: validateTracksSearch,
  component: lazyScreen(importTracksScreen, "TracksScreen"),
});

const genresRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/genres",
  validateSearch: validateGenresSearch,
  component: lazyScreen(() => import("../../genres/genres-screen"), "GenresScreen"),
});

// The genre's name is one path segment: the router encodes a "/" in it, so it cannot split the path.
const genreDetailRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/genres/$genre",
  validateSearch: validateGenreDetailSearch,
  component: lazyScreen(() => import("../../genres/genre-detail-screen"), "GenreDetailScreen"),
});

const yearsRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/years",
  validateSearch: validateYearsSearch,
  component: lazyScreen(() => import("../../years/years-screen"), "YearsScreen"),
});

const foldersRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/folders",
  validateSearch: validateFoldersSearch,
  // The folder's levels are read while the screen's module loads; the screen does not wait.
  loaderDeps: ({ search }) => search,
  loader: ({ context, deps }) => {
    void prefetchShownFolder(context.queryClient, deps);
  },
  component: lazyScreen(() => import("../../folders/folders-screen"), "FoldersScreen"),
});

const albumsRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/albums",
  validateSearch: validateAlbumsSearch,
  component: lazyScreen(() => import("../../albums/albums-screen"), "AlbumsScreen"),
});

// The id is checked by the screen: a bad one shows its gone state, not the router's.
const albumDetailRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/albums/$albumId",
  component: lazyScreen(() => import("../../albums/album-detail-screen"), "AlbumDetailScreen"),
});

const artistsRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/artists",
  validateSearch: validateArtistsSearch,
  component: lazyScreen(() => import("../../artists/artists-screen"), "ArtistsScreen"),
});

const artistDetailRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/artists/$artistId",
  component: lazyScreen(() => import("../../artists/artist-detail-screen"), "ArtistDetailScreen"),
});

const playlistsRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/playlists",
  validateSearch: validatePlaylistsSearch,
  component: lazyScreen(() => import("../../collections/playlists-screen"), "PlaylistsScreen"),
});

// In the same chunk as the playlists screen. The id is checked by the screen: a bad one shows
// its gone state, not the router's.
const playlistDetailRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/playlists/$playlistId",
  validateSearch: validatePlaylistDetailSearch,
  component: lazyScreen(() => import("../../collections/playlists-screen"), "PlaylistDetailScreen"),
});

const timeMachineRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/time-machine",
  validateSearch: validateTimeMachineSearch,
  component: lazyScreen(() => import("../../collections/time-machine/time-machine-screen"), "TimeMachineScreen"),
});

const healthRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/health",
  validateSearch: validateHealthSearch,
  component: lazyScreen(() => import("../../library/health/library-health-screen"), "LibraryHealthScreen"),
});

const searchRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/search",
  validateSearch: validateSearchSearch,
  component: lazyScreen(() => import("../../search/search-screen"), "SearchScreen"),
});

const likedRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/liked",
  validateSearch: validateLikedSearch,
  component: lazyScreen(() => import("../../liked/liked-screen"), "LikedScreen"),
});

const historyRoute = createRoute({
  getParentRoute: () => rootRoute,
  path: "/history",
  validateSearch: validateHistorySearch,
  component: lazyScreen(() => import("../../history/history-screen"), "HistoryScreen"),
});

const queueRoute = createRoute({ getParentRoute: () => rootRoute, path: "/queue", component: lazyScreen(() => import("../../queue/queue-screen"), "QueueScreen") });

// The other screens' routes join the tree with their screens.
export const routeTree = rootRoute.addChildren([
  startRoute,
  pageShellRoute,
  homeRoute,
  settingsRoute,
  tracksRoute,
  genresRoute,
  genreDetailRoute,
  yearsRoute,
  foldersRoute,
  albumsRoute,
  albumDetailRoute,
  artistsRoute,
  artistDetailRoute,
  playlistsRoute,
  playlistDetailRoute,
  timeMachineRoute,
  healthRoute,
  searchRoute,
  likedRoute,
  historyRoute,
  queueRoute,
]);
