import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { StateStorage } from "zustand/middleware";

import { queryKeys } from "../ipc/query-keys";
import { newFakeCore } from "../test/fake-core/bridge-module";
import type { FakeCore } from "../test/fake-core/fake-core";
import { settingsFixture } from "../test/fake-core/settings-fixture";
import { moveTrackColumn, normalizeTrackColumns, toggleTrackColumn, type TrackColumnId } from "./track-columns";
import { createTrackListViewStore, readStoredTrackListView, trackListViewStorageKey } from "./track-list-view-store";
import { trackColumnEdits } from "./use-track-columns";
import type { Settings } from "../ipc/generated/wire-types";

vi.mock("../ipc/bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

describe("the chosen columns", () => {
  it.each<[unknown, string[], string]>([
    [["artist", "duration", "album"], ["artist", "album", "duration"], "a stored duration is moved last, the rest keep their order"],
    [null, ["artist", "album", "duration"], "null is the default set"],
    [undefined, ["artist", "album", "duration"], "absent is the default set"],
    ["artist", ["artist", "album", "duration"], "a value that is not a list is the default set"],
    [["genre", "bogus", 7, "genre", "year"], ["genre", "year"], "unknown ids and repeats are dropped"],
    [[], [], "an empty list is a real choice"],
  ])("stored %j shows %j (%s)", (stored, shown) => {
    expect(normalizeTrackColumns(stored)).toEqual(shown);
  });

  it.each<[TrackColumnId[], TrackColumnId, TrackColumnId[], string]>([
    [["artist", "album", "duration"], "year", ["artist", "album", "year", "duration"], "a new column goes before duration"],
    [["artist", "album"], "duration", ["artist", "album", "duration"], "duration is appended last"],
    [["artist", "album", "duration"], "album", ["artist", "duration"], "a chosen column is removed"],
  ])("toggling on %j: %s gives %j (%s)", (columns, id, result) => {
    expect(toggleTrackColumn(columns, id)).toEqual(result);
  });

  it("toggling duration off and on puts it last again", () => {
    const off = toggleTrackColumn(["duration", "artist", "album"], "duration");
    expect(toggleTrackColumn(off, "duration")).toEqual(["artist", "album", "duration"]);
  });

  it.each<[TrackColumnId, -1 | 1, TrackColumnId[], string]>([
    ["artist", -1, ["artist", "album", "year", "duration"], "past the start changes nothing"],
    ["year", 1, ["artist", "album", "year", "duration"], "past the end (duration stays last) changes nothing"],
    ["album", 1, ["artist", "year", "album", "duration"], "one place on"],
    ["genre", 1, ["artist", "album", "year", "duration"], "an unchosen column changes nothing"],
  ])("moving %s by %i gives %j (%s)", (id, step, result) => {
    expect(moveTrackColumn(["artist", "album", "year", "duration"], id, step)).toEqual(result);
  });
});

describe("writing the columns", () => {
  let core: FakeCore;
  let client: QueryClient;
  beforeEach(() => {
    vi.useFakeTimers();
    core = newFakeCore({ ...newFakeCore().state, settings: settingsFixture() });
    client = new QueryClient();
  });
  afterEach(() => {
    client.clear();
    vi.useRealTimers();
  });
  const sentLayouts = () => core.callsOf("update_settings").map((c) => (c.args.update as { value: Settings["layout"] }).value);

  it("writes the whole layout group with only this context's entry replaced", async () => {
    const fixture = settingsFixture();
    client.setQueryData<Settings>(queryKeys.settings(), { ...fixture, layout: { ...fixture.layout, tableColumns: { tracks: null, search: ["album"] } } });
    trackColumnEdits(client, "tracks").toggle("year");
    await vi.advanceTimersByTimeAsync(50);
    expect(sentLayouts()).toEqual([{ ...fixture.layout, tableColumns: { search: ["album"], tracks: ["artist", "album", "year", "duration"] } }]);
  });

  it("stores null on reset, and sends nothing for a move that changes nothing or before settings load", async () => {
    const edits = trackColumnEdits(client, "tracks");
    edits.toggle("year");
    await vi.advanceTimersByTimeAsync(50);
    expect(sentLayouts(), "no settings held: nothing is written").toEqual([]);
    client.setQueryData<Settings>(queryKeys.settings(), settingsFixture());
    edits.move("artist", -1);
    edits.reset();
    await vi.advanceTimersByTimeAsync(50);
    expect(sentLayouts().map((layout) => layout.tableColumns)).toEqual([{ tracks: null, search: null }]);
  });
});

describe("the list view store", () => {
  const memory = (initial: Record<string, string> = {}): StateStorage & { data: Record<string, string> } => {
    const data = { ...initial };
    return { data, getItem: (k) => readBack(data[k]), setItem: (k, v) => void (data[k] = v), removeItem: (k) => void delete data[k] };
  };
  // The store's own check in front of the raw text, as the page's local storage has it.
  const readBack = (text: string | undefined) => {
    const valid = readStoredTrackListView(text ?? null);
    return valid === null ? null : JSON.stringify({ state: valid, version: 0 });
  };

  it("sorts by Added ascending from the default sort, then descending", () => {
    const store = createTrackListViewStore(memory());
    expect([store.getState().sortKey, store.getState().sortDir]).toEqual(["artist", "asc"]);
    store.getState().sortBy("added");
    expect([store.getState().sortKey, store.getState().sortDir]).toEqual(["added", "asc"]);
    store.getState().sortBy("added");
    expect(store.getState().sortDir).toBe("desc");
  });

  it.each<[unknown, object, string]>([
    [{ state: { viewMode: "grid", sortKey: "title", sortDir: "desc" }, version: 0 }, { viewMode: "grid", sortKey: "title", sortDir: "desc" }, "version 0 is read"],
    [{ state: { viewMode: "grid", sortKey: "title", sortDir: "desc" }, version: 1 }, { viewMode: "table", sortKey: "artist", sortDir: "asc" }, "another version is ignored"],
    [{ state: { viewMode: "grid" } }, { viewMode: "table", sortKey: "artist", sortDir: "asc" }, "no version is ignored"],
    [{ state: { viewMode: "tiles", sortKey: "bogus", sortDir: "asc" }, version: 0 }, { viewMode: "table", sortKey: "artist", sortDir: "asc" }, "bad values take the defaults"],
  ])("stored %j starts as %j (%s)", (stored, fields) => {
    const store = createTrackListViewStore(memory({ [trackListViewStorageKey]: JSON.stringify(stored) }));
    const { viewMode, sortKey, sortDir } = store.getState();
    expect({ viewMode, sortKey, sortDir }).toEqual(fields);
  });

  it("writes every change as {state, version: 0}", () => {
    const storage = memory();
    createTrackListViewStore(storage).getState().setViewMode("grid");
    expect(JSON.parse(storage.data[trackListViewStorageKey]!)).toEqual({ state: { viewMode: "grid", sortKey: "artist", sortDir: "asc" }, version: 0 });
  });
});
