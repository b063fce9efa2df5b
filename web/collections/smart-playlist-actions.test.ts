import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { IpcError } from "../ipc/ipc-error";
import { toastStore } from "../ui/toast-store";
import type { PlaylistDto, SmartRules } from "../ipc/generated/wire-types";
import type { PlaylistApi } from "./playlist-api";
import { createSmartPlaylistActions } from "./smart-playlist-actions";

vi.mock("../ipc/bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

const rules: SmartRules = { version: 1, match: "all", rules: [], sort: { by: "artist", dir: "asc", limit: null, live: true } };
const refused = () => new IpcError({ code: "SMART_RULES_INVALID", message: "the value does not fit the field and operator", severity: "warning", context: null });
const shown = () => toastStore.getState().toasts.filter((entry) => !entry.closing).map((entry) => entry.message);

let client: QueryClient;
let invalidated: unknown[][];

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  toastStore.setState({ toasts: [] });
  client = new QueryClient();
  invalidated = [];
  vi.spyOn(client, "invalidateQueries").mockImplementation(async (filters) => {
    invalidated.push([...(filters?.queryKey ?? [])]);
  });
});
afterEach(() => vi.restoreAllMocks());

type SmartApi = Pick<PlaylistApi, "smartCreate" | "smartUpdate" | "smartRefresh">;
const api = (changes: Partial<SmartApi>): SmartApi => ({
  smartCreate: vi.fn(async (name: string) => ({ id: 7, name }) as PlaylistDto),
  smartUpdate: vi.fn(async () => null),
  smartRefresh: vi.fn(async () => null),
  ...changes,
});

describe("the smart playlist actions", () => {
  it("create returns the playlist and says so; a refusal shows the code's text, returns null, and both refresh the playlists", async () => {
    const actions = createSmartPlaylistActions(client, api({}));
    expect(await actions.create("Mira live", rules)).toMatchObject({ id: 7, name: "Mira live" });
    expect(shown()).toEqual(['Created "Mira live"']);

    toastStore.setState({ toasts: [] });
    const failing = createSmartPlaylistActions(client, api({ smartCreate: vi.fn(() => Promise.reject(refused())) }));
    expect(await failing.create("Mira live", rules)).toBeNull();
    expect(shown()).toEqual(["These smart playlist rules can't be used. Check the rules and try again."]);
    expect(invalidated).toEqual([["playlists"], ["playlists"]]);
  });

  it.each<[string, Partial<SmartApi>, boolean, string[]]>([
    ["an update that succeeds says nothing", {}, true, []],
    ["a failed update falls back to failed_save", { smartUpdate: vi.fn(() => Promise.reject(new Error("disk"))) }, false, ["Couldn't save this smart playlist."]],
  ])("%s", async (_why, changes, ok, toasts) => {
    expect(await createSmartPlaylistActions(client, api(changes)).update(3, rules)).toBe(ok);
    expect(shown()).toEqual(toasts);
    expect(invalidated).toEqual([["playlists"]]);
  });

  it.each<[string, Partial<SmartApi>, boolean, string[]]>([
    ["a refresh says refreshed with the name", {}, true, ['Refreshed "Kept"']],
    ["a failed refresh falls back to failed_refresh", { smartRefresh: vi.fn(() => Promise.reject(new Error("disk"))) }, false, ["Couldn't refresh this smart playlist."]],
  ])("%s", async (_why, changes, ok, toasts) => {
    expect(await createSmartPlaylistActions(client, api(changes)).refresh({ id: 4, name: "Kept" })).toBe(ok);
    expect(shown()).toEqual(toasts);
    expect(invalidated).toEqual([["playlists"]]);
  });
});
