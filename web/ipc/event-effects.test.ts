import { QueryClient, QueryObserver } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { confirmListens, holdListens, newFakeCore } from "../test/fake-core/bridge-module";
import type { FakeCore } from "../test/fake-core/fake-core";
import { appEvents, subscribeEvent } from "./app-events";
import { holdCollectionRefetches } from "./collection-refetch-hold";
import { subscribeEffects, type EffectContext } from "./event-effects";
import { createLibraryScanStore } from "./library-scan-store";
import { libraryApi } from "./library-api";
import { createPlayerStore } from "./player-store";
import { queryKeys } from "./query-keys";
import type { SettingsGroup } from "./generated/wire-types";

vi.mock("./bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

let core: FakeCore;
let client: QueryClient;
let context: EffectContext;
const settle = () => vi.advanceTimersByTimeAsync(50);

beforeEach(() => {
  vi.useFakeTimers();
  // A shown page that draws a frame every 16 ms.
  vi.stubGlobal("document", { visibilityState: "visible" });
  vi.stubGlobal("requestAnimationFrame", (run: () => void) => setTimeout(run, 16));
  core = newFakeCore();
  client = new QueryClient({ defaultOptions: { queries: { staleTime: Number.POSITIVE_INFINITY, retry: false } } });
  context = { client, player: createPlayerStore({ now: () => 0 }), scan: createLibraryScanStore(libraryApi, client), now: () => 42 };
});
afterEach(() => {
  client.clear();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

/** A cached, observed query whose fetches are counted. */
function watched(queryKey: readonly unknown[]) {
  let fetches = 0;
  const observer = new QueryObserver(client, {
    queryKey,
    queryFn: () => {
      fetches += 1;
      return fetches;
    },
  });
  const stop = observer.subscribe(() => {});
  return {
    fetches: () => fetches,
    invalidated: () => client.getQueryState(queryKey)?.isInvalidated ?? false,
    stop,
  };
}

describe("subscriptions", () => {
  it("has a descriptor for each of the core's 13 events", () => {
    expect(Object.values(appEvents).map((e) => e.name).sort()).toEqual([
      "appearance:changed",
      "audio:devices-changed",
      "audio:error",
      "audio:state-changed",
      "audio:track-started",
      "collections:changed",
      "library:changed",
      "library:scan-complete",
      "library:scan-progress",
      "queue:changed",
      "settings:changed",
      "timers:changed",
      "update:changed",
    ]);
  });

  it("an unsubscribe before the bridge confirms leaves no handler behind", async () => {
    holdListens();
    const seen: unknown[] = [];
    const stop = subscribeEvent(appEvents.timersChanged, (payload) => seen.push(payload));
    stop();
    core.emit("timers:changed", { stopAfterCurrent: true, sleep: null });
    confirmListens();
    await settle();
    core.emit("timers:changed", { stopAfterCurrent: false, sleep: null });
    expect(seen).toEqual([]);
    expect(core.listenerCount("timers:changed")).toBe(0);
  });

  it("hands the handler the payload alone, until it unsubscribes", async () => {
    const seen: unknown[] = [];
    const stop = subscribeEvent(appEvents.audioTrackStarted, (payload) => seen.push(payload));
    await settle();
    core.emit("audio:track-started", { trackId: 3 });
    stop();
    core.emit("audio:track-started", { trackId: 4 });
    expect(seen).toEqual([{ trackId: 3 }]);
    expect(core.listenerCount("audio:track-started")).toBe(0);
  });
});

describe("event effects", () => {
  it("collections:changed with scope history invalidates the collections and only marks history stale", async () => {
    const refetched = [
      queryKeys.tracks.page({ text: "" }, 0),
      queryKeys.albums.page(3),
      queryKeys.playlists.list(),
      queryKeys.labels.list(),
      queryKeys.liked.albums(),
    ].map(watched);
    const stale = [queryKeys.history.list({}), queryKeys.timeMachine.report({ fromMs: 0, toMs: 1 })].map(watched);
    const untouched = [queryKeys.albums.browse({ text: "", sort: "artist", dir: "asc" }), queryKeys.home.sections()].map(watched);
    await settle();
    subscribeEffects(context, ["collectionsChanged"]);
    await settle();
    core.emit("collections:changed", { scope: "history" });
    await settle();
    expect(refetched.map((q) => q.fetches())).toEqual([2, 2, 2, 2, 2]);
    expect(stale.map((q) => [q.fetches(), q.invalidated()])).toEqual([
      [1, true],
      [1, true],
    ]);
    expect(untouched.map((q) => [q.fetches(), q.invalidated()])).toEqual([
      [1, false],
      [1, false],
    ]);
  });

  it("collections:changed reads the collections only once the next frame is painted", async () => {
    const playlists = watched(queryKeys.playlists.list());
    await settle();
    subscribeEffects(context, ["collectionsChanged"]);
    await settle();
    core.emit("collections:changed", { scope: "playlists" });
    await vi.advanceTimersByTimeAsync(8);
    expect([playlists.fetches(), playlists.invalidated()]).toEqual([1, false]);
    await settle();
    expect(playlists.fetches()).toBe(2);
  });

  // A restore holds the reads: its four events only mark the collections stale, and the end of
  // the hold reads them once unless every query is read again right after it anyway.
  it.each([
    { end: "a full refresh follows", refreshed: true, fetches: 1 },
    { end: "no full refresh follows (a failed restore)", refreshed: false, fetches: 2 },
  ])("collections:changed during a hold: none read, then at its end with $end", async ({ refreshed, fetches }) => {
    const collections = [queryKeys.tracks.page({ text: "" }, 0), queryKeys.playlists.list(), queryKeys.labels.list(), queryKeys.liked.albums()].map(watched);
    await settle();
    subscribeEffects(context, ["collectionsChanged"]);
    await settle();
    const endHold = holdCollectionRefetches();
    for (const scope of ["favorites", "ratings", "playlists", "labels"] as const) core.emit("collections:changed", { scope });
    await settle();
    expect(collections.map((q) => [q.fetches(), q.invalidated()])).toEqual(collections.map(() => [1, true]));
    endHold(refreshed);
    endHold(refreshed);
    await settle();
    expect(collections.map((q) => q.fetches())).toEqual(collections.map(() => fetches));
    core.emit("collections:changed", { scope: "favorites" });
    await settle();
    expect(collections.map((q) => q.fetches())).toEqual(collections.map(() => fetches + 1));
  });

  it("library:scan-complete leaves the scan at saving, all of its files done", async () => {
    const stop = context.scan.getState().init();
    await settle();
    core.emit("library:scan-progress", { phase: "reading", processed: 10, total: 1200 });
    expect(context.scan.getState()).toMatchObject({ isScanning: true, scanProgress: { phase: "reading", processed: 10 } });
    core.emit("library:scan-complete", { total: 1200 });
    expect(context.scan.getState()).toMatchObject({ isScanning: false, scanProgress: { phase: "saving", processed: 1200, total: 1200 } });
    stop();
    core.emit("library:scan-progress", { phase: "walking", processed: 1, total: 1 });
    expect(context.scan.getState().isScanning).toBe(false);
  });

  it.each<SettingsGroup>(["general", "layout", "advanced"])("settings:changed for %s refetches the one settings query", async (group) => {
    const settings = watched(queryKeys.settings());
    await settle();
    subscribeEffects(context, ["settingsChanged"]);
    await settle();
    core.emit("settings:changed", { group });
    await settle();
    expect(settings.fetches()).toBe(2);
  });

  it("the player, timers and devices events replace what the page holds", async () => {
    subscribeEffects(context, ["queueChanged", "timersChanged", "audioDevicesChanged", "updateChanged"]);
    await settle();
    core.emit("queue:changed", { ...core.state.queueState, revision: 4, repeatMode: "one" });
    core.emit("timers:changed", { stopAfterCurrent: true, sleep: null });
    core.emit("audio:devices-changed", [{ name: "USB", isDefault: false }]);
    core.emit("update:changed", { phase: "idle" });
    expect(context.player.getState()).toMatchObject({ queueRevision: 4, repeatMode: "one" });
    expect(client.getQueryData(queryKeys.timers())).toEqual({ state: { stopAfterCurrent: true, sleep: null }, receivedAt: 42 });
    expect(client.getQueryData(queryKeys.outputDevices())).toEqual([{ name: "USB", isDefault: false }]);
    expect(client.getQueryData(queryKeys.update.status())).toEqual({ phase: "idle" });
  });

  it("library:changed refetches the catalogue's observed queries", async () => {
    const keys = [
      queryKeys.home.sections(),
      queryKeys.folders.roots(),
      queryKeys.folders.level(1, "Rock"),
      queryKeys.artists.detail(1),
      queryKeys.lyrics.detail(1),
      queryKeys.library.healthReport(),
      queryKeys.genres.list(),
      queryKeys.genres.albums("Jazz"),
      queryKeys.years.list(),
    ];
    const queries = keys.map(watched);
    const settingsQuery = watched(queryKeys.settings());
    await settle();
    subscribeEffects(context, ["libraryChanged"]);
    await settle();
    core.emit("library:changed", null);
    await settle();
    expect(queries.map((q) => q.fetches())).toEqual([2, 2, 2, 2, 2, 2, 2, 2, 2]);
    expect(settingsQuery.fetches()).toBe(1);
  });
});
