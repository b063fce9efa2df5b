import type { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { createQueryClient } from "../ipc/query-client";
import { queryKeys } from "../ipc/query-keys";
import { newFakeCore } from "../test/fake-core/bridge-module";
import type { FakeCore } from "../test/fake-core/fake-core";
import { settingsFixture } from "../test/fake-core/settings-fixture";
import type { PlaylistDto, Settings } from "../ipc/generated/wire-types";
import { playlistApi } from "./playlist-api";
import { changePlaylistSort, createLiveRefresh, hasLiveSmartPlaylist, playlistSortOf } from "./playlist-queries";

vi.mock("../ipc/bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

let core: FakeCore;
let client: QueryClient;

beforeEach(() => {
  vi.useFakeTimers();
  core = newFakeCore({ ...newFakeCore().state, settings: settingsFixture() });
  client = createQueryClient();
});
afterEach(() => {
  client.clear();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const smart = (snapshot: boolean) => ({ smart: true, snapshot }) as PlaylistDto;
const manual = { smart: false, snapshot: false } as PlaylistDto;

describe("the live smart-playlist refresh", () => {
  it.each<[string, PlaylistDto[] | undefined, boolean]>([
    ["a live smart playlist", [manual, smart(false)], true],
    ["only a snapshot", [smart(true)], false],
    ["only manual playlists", [manual], false],
    ["nothing loaded yet", undefined, false],
  ])("%s: live %s", (_why, list, live) => {
    expect(hasLiveSmartPlaylist(list)).toBe(live);
  });

  it("three events 500 ms apart give one refresh, 2,000 ms after the last", async () => {
    const refresh = vi.fn();
    const live = createLiveRefresh(playlistApi.onLiveSourcesChanged, refresh);
    live.setLive(true);
    await vi.advanceTimersByTimeAsync(0);
    core.emit("library:changed", null);
    await vi.advanceTimersByTimeAsync(500);
    core.emit("audio:track-started", { trackId: 3 });
    await vi.advanceTimersByTimeAsync(500);
    core.emit("library:changed", null);
    await vi.advanceTimersByTimeAsync(1999);
    expect(refresh).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(refresh).toHaveBeenCalledTimes(1);
    live.stop();
  });

  it("listens to nothing while no live smart playlist is shown, and a pending refresh goes with it", async () => {
    const refresh = vi.fn();
    const live = createLiveRefresh(playlistApi.onLiveSourcesChanged, refresh);
    live.setLive(false);
    await vi.advanceTimersByTimeAsync(0);
    expect(core.listenerCount("library:changed") + core.listenerCount("audio:track-started")).toBe(0);

    live.setLive(true);
    live.setLive(true);
    await vi.advanceTimersByTimeAsync(0);
    expect([core.listenerCount("library:changed"), core.listenerCount("audio:track-started")]).toEqual([1, 1]);
    core.emit("library:changed", null);
    live.setLive(false);
    await vi.advanceTimersByTimeAsync(5000);
    expect(refresh).not.toHaveBeenCalled();
    expect(core.listenerCount("library:changed") + core.listenerCount("audio:track-started")).toBe(0);
  });
});

describe("the playlist order setting", () => {
  it("is custom while the settings have not loaded, else what is stored", () => {
    expect(playlistSortOf(undefined)).toBe("custom");
    const settings = settingsFixture();
    expect(playlistSortOf({ ...settings, layout: { ...settings.layout, playlistSort: "recent" } })).toBe("recent");
  });

  it("a change writes the whole layout group with the new order, once", async () => {
    const settings = settingsFixture();
    expect(changePlaylistSort(client, "name")).toBe(false);
    client.setQueryData<Settings>(queryKeys.settings(), settings);
    expect(changePlaylistSort(client, "name")).toBe(true);
    await vi.advanceTimersByTimeAsync(50);
    expect(core.callsOf("update_settings").map((call) => call.args)).toEqual([{ update: { group: "layout", value: { ...settings.layout, playlistSort: "name" } } }]);
  });
});
