import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { newFakeCore } from "../test/fake-core/bridge-module";
import type { FakeCore } from "../test/fake-core/fake-core";
import { addFakePlaylist, addFakePlaylistFolder } from "../test/fake-core/playlists";
import { toastStore } from "../ui/toast-store";
import type { PlaylistFolderDto } from "../ipc/generated/wire-types";
import { createPlaylistActions, type PlaylistActions } from "./playlist-actions";
import type { PlaylistApi } from "./playlist-api";
import { playlistPickerStore } from "./playlist-picker-store";
import { playlistKeys } from "./playlist-queries";

vi.mock("../ipc/bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

let client: QueryClient;
let invalidated: unknown[][];
const shown = () => toastStore.getState().toasts.filter((entry) => !entry.closing).map((entry) => entry.message);
const mix = { id: 1, name: "Mix" };

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  toastStore.setState({ toasts: [] });
  playlistPickerStore.setState({ request: null, prompt: null });
  client = new QueryClient();
  invalidated = [];
  vi.spyOn(client, "invalidateQueries").mockImplementation(async (filters) => {
    invalidated.push([...(filters?.queryKey ?? [])]);
  });
});
afterEach(() => vi.restoreAllMocks());

describe("adding tracks, over a fake api", () => {
  interface AddCase {
    why: string;
    ids: number[];
    existing: () => Promise<number[]>;
    added?: { added: number; skipped: number };
    existingCalls: number;
    adds: unknown[][];
    prompt: unknown;
    toasts: string[];
    invalidations: number;
  }
  const cases: AddCase[] = [
    { why: "no ids sends nothing", ids: [], existing: async () => [], existingCalls: 0, adds: [], prompt: null, toasts: [], invalidations: 0 },
    {
      why: "a failed duplicate check reports failed_add and adds nothing",
      ids: [1, 2],
      existing: () => Promise.reject(new Error("disk gone")),
      existingCalls: 1,
      adds: [],
      prompt: null,
      toasts: ["Couldn't add these tracks to the playlist."],
      invalidations: 0,
    },
    {
      why: "4 of 10 present opens the question with 4 and sends no add",
      ids: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
      existing: async () => [2, 4, 6, 8],
      existingCalls: 1,
      adds: [],
      prompt: { playlist: mix, trackIds: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], present: 4 },
      toasts: [],
      invalidations: 0,
    },
    {
      why: "none present appends with add",
      ids: [3, 4],
      existing: async () => [],
      added: { added: 2, skipped: 0 },
      existingCalls: 1,
      adds: [[1, [3, 4], "add", null]],
      prompt: null,
      toasts: ['Added 2 tracks to "Mix"'],
      invalidations: 1,
    },
    {
      why: "tracks the core skipped are counted in the toast",
      ids: [3, 4, 5],
      existing: async () => [],
      added: { added: 1, skipped: 2 },
      existingCalls: 1,
      adds: [[1, [3, 4, 5], "add", null]],
      prompt: null,
      toasts: ['Added 1 track to "Mix" (2 skipped)'],
      invalidations: 1,
    },
  ];

  it.each(cases)("$why", async ({ ids, existing, added, existingCalls, adds, prompt, toasts, invalidations }) => {
    const api = {
      existing: vi.fn(existing),
      addTracks: vi.fn(async () => added ?? { added: 0, skipped: 0 }),
    } as unknown as PlaylistApi;
    const actions = createPlaylistActions(client, { api });
    await expect(actions.addTracks(mix, ids)).resolves.toBeUndefined();
    expect(vi.mocked(api.existing)).toHaveBeenCalledTimes(existingCalls);
    expect(vi.mocked(api.addTracks).mock.calls).toEqual(adds);
    expect(playlistPickerStore.getState().prompt).toEqual(prompt);
    expect(shown()).toEqual(toasts);
    expect(invalidated).toHaveLength(invalidations);
  });

  it("confirming closes the question and adds with the chosen policy at the end", async () => {
    const api = { addTracks: vi.fn(async () => ({ added: 6, skipped: 4 })) } as unknown as PlaylistApi;
    playlistPickerStore.getState().askAboutDuplicates({ playlist: mix, trackIds: [1, 2], present: 1 });
    await createPlaylistActions(client, { api }).confirmDuplicates(mix, [1, 2], "skip");
    expect(playlistPickerStore.getState().prompt).toBeNull();
    expect(vi.mocked(api.addTracks).mock.calls).toEqual([[1, [1, 2], "skip", null]]);
    expect(shown()).toEqual(['Added 6 tracks to "Mix" (4 skipped)']);
  });
});

describe("the playlist actions over the fake core", () => {
  let core: FakeCore;
  let actions: PlaylistActions;
  let played: unknown[][];

  beforeEach(() => {
    core = newFakeCore();
    core.state.trackLibrary.count = 20;
    addFakePlaylist(core.state.playlists, { name: "Mix", trackIds: [1, 2, 3] });
    addFakePlaylist(core.state.playlists, { name: "Empty" });
    addFakePlaylistFolder(core.state.playlists, "Evenings");
    played = [];
    actions = createPlaylistActions(client, { playQueue: async (...args) => void played.push(args) });
  });

  it("create sends an empty track list and a null description unless given, and says how many tracks it made it with", async () => {
    expect(await actions.create("Quiet")).toEqual(expect.objectContaining({ name: "Quiet", trackCount: 0 }));
    expect(await actions.create("Loud", [4, 5])).toEqual(expect.objectContaining({ name: "Loud", trackCount: 2 }));
    expect(core.callsOf("playlist_create").map((call) => call.args)).toEqual([
      { name: "Quiet", description: null, trackIds: [] },
      { name: "Loud", description: null, trackIds: [4, 5] },
    ]);
    expect(shown()).toEqual(['Created "Loud" with 2 tracks']);
    expect(invalidated).toEqual([["playlists"], ["playlists"]]);
  });

  it.each<[string, (a: PlaylistActions) => Promise<unknown>, unknown, string[]]>([
    ["a code with its own text wins over the fallback", (a) => (fillToLimit(core), a.create("One more")), null, ["You've reached the limit of playlists. Delete one to make a new one."]],
    ["a rename of a playlist that is gone shows its code's text", (a) => a.rename(9, "X"), false, ["This playlist couldn't be found."]],
    ["a rename that fails without a code shows its fallback", (a) => (core.reject("playlist_rename", "disk gone"), a.rename(1, "X")), false, ["Couldn't rename the playlist."]],
    ["a duplicate that fails shows its fallback", (a) => (core.reject("playlist_duplicate", "disk gone"), a.duplicate(1, "Copy")), null, ["Couldn't duplicate the playlist."]],
    ["a failed move shows failed_move", (a) => (core.reject("playlist_move", "disk gone"), a.move(1, null, 0)), false, ["Couldn't move it."]],
    ["a folder change that fails shows failed_folder", (a) => (core.reject("playlist_folder_rename", "disk gone"), a.renameFolder(1, "X")), false, ["Couldn't change the folder."]],
  ])("%s; the family is invalidated once", async (_why, run, result, toasts) => {
    expect(await run(actions)).toEqual(result);
    expect(shown()).toEqual(toasts);
    expect(invalidated).toEqual([["playlists"]]);
  });

  it("an empty description is sent as null", async () => {
    expect(await actions.setDescription(1, "  ")).toBe(true);
    expect(await actions.setDescription(1, "Slow songs")).toBe(true);
    expect(core.callsOf("playlist_set_description").map((call) => call.args)).toEqual([
      { id: 1, description: null },
      { id: 1, description: "Slow songs" },
    ]);
  });

  it("delete offers Undo; the first press restores it, a second restores nothing", async () => {
    expect(await actions.remove({ id: 1, name: "Mix" })).toBe(true);
    expect(core.state.playlists.list[0]?.deleted).toBe(true);
    const [toast] = toastStore.getState().toasts;
    expect(toast).toEqual(expect.objectContaining({ message: 'Deleted "Mix"', duration: 8000 }));
    expect(toast?.action?.label).toBe("Undo");
    toast?.action?.onClick();
    toast?.action?.onClick();
    await vi.waitFor(() => expect(core.state.playlists.list[0]?.deleted).toBe(false));
    expect(core.callsOf("playlist_restore").map((call) => call.args)).toEqual([{ id: 1 }]);
    await vi.waitFor(() => expect(invalidated).toEqual([["playlists"], ["playlists"]]));
  });

  it("a failed restore is reported with failed_restore", async () => {
    await actions.remove({ id: 1, name: "Mix" });
    core.reject("playlist_restore", "disk gone");
    toastStore.getState().toasts[0]?.action?.onClick();
    await vi.waitFor(() => expect(shown()).toContain("Couldn't bring the playlist back."));
  });

  it("a failed delete shows failed_delete and offers no Undo", async () => {
    core.reject("playlist_delete", "disk gone");
    expect(await actions.remove({ id: 1, name: "Mix" })).toBe(false);
    expect(shown()).toEqual(["Couldn't delete the playlist."]);
  });

  it("play asks for the first 10,000 ids and queues them from the first with the playlist as source; it invalidates nothing", async () => {
    await actions.play({ id: 1, name: "Mix" });
    expect(core.callsOf("playlist_track_ids").map((call) => call.args)).toEqual([{ id: 1, offset: 0, limit: 10_000 }]);
    expect(played).toEqual([[[1, 2, 3], 0, { kind: "playlist", id: 1, label: "Mix" }]]);
    expect(invalidated).toEqual([]);
  });

  it("playing an empty playlist says so for 2.5 s and starts nothing", async () => {
    await actions.play({ id: 2, name: "Empty" });
    expect(played).toEqual([]);
    expect(toastStore.getState().toasts).toEqual([expect.objectContaining({ message: '"Empty" has no tracks yet.', duration: 2500 })]);
  });

  it("the collapse shows at once and refreshes only after a failure", async () => {
    const folders = () => client.getQueryData<PlaylistFolderDto[]>(playlistKeys.folders());
    client.setQueryData(playlistKeys.folders(), [{ id: 1, name: "Evenings", parentId: null, collapsed: false }]);
    const done = actions.setFolderCollapsed({ id: 1 }, true);
    expect(folders()?.[0]?.collapsed).toBe(true);
    await done;
    expect(core.state.playlists.folders[0]?.collapsed).toBe(true);
    expect(invalidated).toEqual([]);

    core.reject("playlist_folder_set_collapsed", "disk gone");
    await actions.setFolderCollapsed({ id: 1 }, false);
    expect(shown()).toEqual(["Couldn't change the folder."]);
    expect(invalidated).toEqual([["playlists"]]);
  });

  it("deleting a folder says what happened to its contents", async () => {
    await actions.deleteFolder({ id: 1, name: "Evenings" });
    expect(shown()).toEqual(['Deleted the folder "Evenings". What was inside moved up.']);
  });
});

function fillToLimit(core: FakeCore): void {
  for (let i = 0; i < 1000; i++) addFakePlaylist(core.state.playlists, { name: `P${i}` });
}
