// The reads the first screen waits for, started as the page's script starts rather than once the
// screens that need them are drawn: the library folder (on which the root chooses between the
// first-run wizard and the shell) and, when the page opens on the Tracks screen, that list's first
// page. Each goes into the cache under the key its screen asks for, so the screen finds the answer
// there (or the read under way) and asks for nothing itself. The Tracks screen's module is fetched
// beside its first page, and the drag kit's module, which the shell waits for, as the reads start.
import type { QueryClient } from "@tanstack/react-query";

import type { Settings } from "../ipc/generated/wire-types";
import { libraryPathOptions } from "../ipc/library-path-query";
import { settingsQueryOptions } from "../ipc/settings-query";
import { trackListViewStore } from "../library/track-list-view-store";
import { noTracksFilters, tracksScreenQuery } from "../library/tracks-screen-query";
import { trackPageOptions } from "../library/use-paged-track-rows";
import { dragKit } from "../ui/drag-layer";
import { startTarget } from "./routes/start-page";
import { markStart } from "./start-marks";
import { importTracksScreen } from "./routes/tracks-screen-import";

/** Whether the page at this address shows the Tracks screen with no filters: its own address with
 * no parameters, or the start address with the Tracks screen as the start page. */
export function opensOnTracks(pathname: string, search: string, startPage: unknown): boolean {
  if (pathname === "/tracks") return search === "";
  return (pathname === "/" || pathname === "/index.html") && startTarget(startPage).to === "/tracks";
}

/** Starts the reads; the promise settles once they have (answered or failed). */
export function startFirstReads(client: QueryClient, where: Pick<Location, "pathname" | "search">): Promise<void> {
  markStart("first-reads");
  const path = client.prefetchQuery(libraryPathOptions()).then(() => markStart("library-path"));
  // A failed fetch is tried again by what draws the part.
  dragKit.load().then(() => markStart("drag-kit"), () => undefined);
  const readTracks = (settings: Settings | undefined) => {
    const onTracks = opensOnTracks(where.pathname, where.search, settings?.layout?.startPage);
    if (onTracks || where.pathname === "/tracks") importTracksScreen().then(() => markStart("tracks-module"), () => undefined);
    if (!onTracks) return;
    const { sortKey, sortDir } = trackListViewStore.getState();
    return client.prefetchQuery(trackPageOptions(tracksScreenQuery(sortKey, sortDir, noTracksFilters), 0)).then(() => markStart("tracks-page"));
  };
  // The settings mostly come with the page (the bootstrap seed): then they are in the cache at
  // once and the list is asked for now, not after the rest of the page's script has run.
  const settings = client.ensureQueryData(settingsQueryOptions());
  const seeded = client.getQueryData<Settings>(settingsQueryOptions().queryKey);
  const tracks = seeded ? readTracks(seeded) : settings.then(readTracks, () => {});
  return Promise.all([path, tracks]).then(() => {});
}

/** Settles when `promise` does, or after `ms` at the latest (a read that fails is tried again
 * later, by the cache's retries, and what waits for it should not wait for those). */
export function settledWithin(promise: Promise<unknown>, ms: number): Promise<void> {
  return Promise.race([promise.then(() => {}, () => {}), new Promise<void>((resolve) => setTimeout(resolve, ms))]);
}
