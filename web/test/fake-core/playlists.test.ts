import { describe, expect, it, vi } from "vitest";

import { loadContract } from "../contract";
import { FakeCore } from "./fake-core";
import { addFakePlaylist, addFakePlaylistFolder, fakePlaylistLimit } from "./playlists";
import { recordSamples } from "./records";

// Settles at once, so a test reads replies and events in order without timers.
const now = (run: () => void) => run();

function coreWith(): FakeCore {
  const core = new FakeCore(undefined, now);
  core.state.trackLibrary.count = 10;
  addFakePlaylist(core.state.playlists, { name: "Mix", trackIds: [1, 2] });
  return core;
}

const codeOf = (core: FakeCore, command: string, args: Record<string, unknown>) =>
  core.bridge.invoke(command, args).then(
    () => null,
    (error: { code?: string }) => error.code ?? String(error),
  );

const keysOf = (value: unknown) => Object.keys(value as object).sort();

describe("the fake core's playlists", () => {
  it("nests an item and its track row as the core does", () => {
    const sample = loadContract().records.PlaylistItemsPageDto as { rows: { track: object }[] };
    const ours = recordSamples.PlaylistItemsPageDto() as { rows: { track: object }[] };
    expect(keysOf(ours.rows[0])).toEqual(keysOf(sample.rows[0]));
    expect(keysOf(ours.rows[0]?.track)).toEqual(keysOf(sample.rows[0]?.track));
  });

  it.each<[string, string, Record<string, unknown>, string]>([
    ["an empty name", "playlist_create", { name: "  ", description: null, trackIds: [] }, "IPC_INVALID_ARGUMENT"],
    ["a name over 100 characters", "playlist_create", { name: "x".repeat(101), description: null, trackIds: [] }, "IPC_INVALID_ARGUMENT"],
    ["a control character", "playlist_rename", { id: 1, name: "a\u0007b" }, "IPC_INVALID_ARGUMENT"],
    ["an id below 1", "playlist_get", { id: 0 }, "IPC_INVALID_ARGUMENT"],
    ["an unknown playlist", "playlist_existing", { id: 9, trackIds: [1] }, "PLAYLIST_NOT_FOUND"],
    ["an unknown parent folder", "playlist_folder_create", { name: "F", parentId: 4 }, "PLAYLIST_FOLDER_NOT_FOUND"],
  ])("refuses %s", async (_why, command, args, code) => {
    expect(await codeOf(coreWith(), command, args)).toBe(code);
  });

  it("refuses the playlist after the 1,000th", async () => {
    const core = coreWith();
    for (let i = 1; i < fakePlaylistLimit; i++) addFakePlaylist(core.state.playlists, { name: `P${i}` });
    expect(await codeOf(core, "playlist_create", { name: "One more", description: null, trackIds: [] })).toBe("PLAYLIST_LIMIT_REACHED");
  });

  it("refuses a fourth level of folders and a folder moved into its own subfolder", async () => {
    const core = coreWith();
    const one = addFakePlaylistFolder(core.state.playlists, "1");
    const two = addFakePlaylistFolder(core.state.playlists, "2", one);
    const three = addFakePlaylistFolder(core.state.playlists, "3", two);
    expect(await codeOf(core, "playlist_folder_create", { name: "4", parentId: three })).toBe("PLAYLIST_FOLDER_TOO_DEEP");
    expect(await codeOf(core, "playlist_folder_move", { id: one, parentId: three, index: 0 })).toBe("PLAYLIST_FOLDER_INTO_ITSELF");
  });

  it("moves at an index counted without the moved item; 1,000,000 places it after every sibling; a subtree too tall is refused", async () => {
    const core = coreWith();
    const store = core.state.playlists;
    for (const name of ["B", "C", "D", "E"]) addFakePlaylist(store, { name });
    const box = addFakePlaylistFolder(store, "Box");
    const names = () => store.list.filter((entry) => entry.folderId === null).map((entry) => entry.name);
    // The third of five after the fourth: the page sends 3.
    await core.bridge.invoke("playlist_move", { id: 3, folderId: null, index: 3 });
    expect(names()).toEqual(["Mix", "B", "D", "C", "E"]);
    await core.bridge.invoke("playlist_move", { id: 1, folderId: null, index: 1_000_000 });
    expect(names()).toEqual(["B", "D", "C", "E", "Mix"]);
    await core.bridge.invoke("playlist_move", { id: 2, folderId: box, index: 1_000_000 });
    expect(store.list.find((entry) => entry.id === 2)?.folderId).toBe(box);

    const deep = addFakePlaylistFolder(store, "Deep");
    const deeper = addFakePlaylistFolder(store, "Deeper", deep);
    addFakePlaylistFolder(store, "Deepest", deeper);
    const tall = addFakePlaylistFolder(store, "Tall");
    addFakePlaylistFolder(store, "Under", tall);
    expect(await codeOf(core, "playlist_folder_move", { id: tall, parentId: deeper, index: 1_000_000 })).toBe("PLAYLIST_FOLDER_TOO_DEEP");
    expect(store.folders.find((entry) => entry.id === tall)?.parentId).toBeNull();
  });

  it("skips duplicates and repeats when asked, and restores a deleted playlist; each change is announced after its reply", async () => {
    const core = coreWith();
    const seen: string[] = [];
    core.bridge.listen("collections:changed", ({ payload }) => seen.push(JSON.stringify(payload)));
    const invoke = vi.fn((command: string, args: Record<string, unknown>) => core.bridge.invoke(command, args));
    expect(await invoke("playlist_existing", { id: 1, trackIds: [2, 3, 2] })).toEqual([2]);
    expect(await invoke("playlist_add_tracks", { id: 1, trackIds: [2, 3, 3, 99], at: null, onDuplicate: "skip" })).toEqual({ added: 1, skipped: 3 });
    expect(await invoke("playlist_track_ids", { id: 1, offset: 0, limit: 10 })).toEqual([1, 2, 3]);
    await invoke("playlist_delete", { id: 1 });
    expect(await invoke("playlist_list", {})).toEqual([]);
    await invoke("playlist_restore", { id: 1 });
    expect(((await invoke("playlist_list", {})) as { name: string }[]).map((p) => p.name)).toEqual(["Mix"]);
    expect(seen).toEqual(Array(3).fill('{"scope":"playlists"}'));
  });
});
