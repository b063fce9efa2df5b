// The queue actions over the fake core's queue model, reached through the real command layer.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { playlistApi } from "../collections/playlist-api";
import { playerApi } from "../ipc/player-api";
import { newFakeCore } from "../test/fake-core/bridge-module";
import type { FakeCore } from "../test/fake-core/fake-core";
import { queueHandlers, seedFakeQueue } from "../test/fake-core/queue";
import { toastStore } from "../ui/toast-store";
import { createQueueSelectionStore } from "./queue-selection-store";
import { createQueueActions, type QueueCommands } from "./use-queue-actions";

vi.mock("../ipc/bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

let fake: FakeCore;
const trackOrder = () => fake.state.queueState.entries.map((entry) => entry.trackId);
const shown = () => toastStore.getState().toasts.filter((entry) => !entry.closing);
const commands = () => fake.calls.map((call) => call.command);

function actionsOver(api: QueueCommands = playerApi) {
  const selection = createQueueSelectionStore();
  const actions = createQueueActions({ api, queue: () => fake.state.queueState, syncQueue: () => {}, jump: async () => {}, selection });
  return { actions, selection };
}

async function pressUndo() {
  const [toast] = shown();
  expect(toast?.action).toBeDefined();
  toast!.action!.onClick();
}

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  toastStore.setState({ toasts: [] });
  fake = newFakeCore();
  fake.state.trackLibrary.count = 20;
});
afterEach(() => vi.restoreAllMocks());

describe("removing with undo", () => {
  const ten = Array.from({ length: 10 }, (_, i) => i + 1);

  it("removes entries 3 and 7 of ten and puts them back at 3 and 7", async () => {
    seedFakeQueue(fake.state, ten, 0);
    const { actions, selection } = actionsOver();
    const [e3, e7] = [fake.state.queueState.entries[3]!.entryId, fake.state.queueState.entries[7]!.entryId];
    selection.click(e3, [e3, e7]);
    await actions.removeEntries([e3, e7]);
    expect(trackOrder()).toEqual([1, 2, 3, 5, 6, 7, 9, 10]);
    expect(shown().map((toast) => toast.message)).toEqual(["Removed 2 tracks from the queue"]);
    expect(selection.get().selected.size).toBe(0);
    fake.calls.length = 0;
    await pressUndo();
    await vi.waitFor(() => expect(trackOrder()).toEqual(ten));
    expect(commands()).toEqual(["add_to_queue", "get_queue_state", "move_in_queue", "move_in_queue"]);
    expect(fake.calls[0]!.args).toEqual({ trackIds: [4, 8], position: "end", source: { kind: "tracks", id: null, label: "" } });
    expect(fake.calls.slice(2).map((call) => call.args.toIndex)).toEqual([3, 7]);
  });

  it("leaves radio entries that arrive between the add and the read at the end", async () => {
    seedFakeQueue(fake.state, ten, 0);
    // Library radio tops up what comes next as soon as the add has landed.
    const api: QueueCommands = {
      ...playerApi,
      addToQueue: async (...args) => {
        const added = await playerApi.addToQueue(...args);
        queueHandlers.add_to_queue!(fake.state, { trackIds: [17, 18], position: "end", source: { kind: "radio", id: null, label: "Radio" } });
        return added;
      },
    };
    const { actions } = actionsOver(api);
    const ids = [3, 7].map((i) => fake.state.queueState.entries[i]!.entryId);
    await actions.removeEntries(ids);
    await pressUndo();
    await vi.waitFor(() => expect(trackOrder()).toEqual([...ten, 17, 18]));
  });

  it("never removes the current entry, and sends nothing when only it was given", async () => {
    seedFakeQueue(fake.state, ten, 4);
    const { actions } = actionsOver();
    const current = fake.state.queueState.entries[4]!.entryId;
    await actions.removeEntries([current]);
    expect(commands()).toEqual([]);
    const next = fake.state.queueState.entries[5]!.entryId;
    await actions.removeEntries([current, next]);
    expect(fake.callsOf("remove_from_queue").map((call) => call.args.entryIds)).toEqual([[next]]);
    expect(trackOrder()).toEqual([1, 2, 3, 4, 5, 7, 8, 9, 10]);
  });

  it("reports a failed removal once with its own text, and a failed undo", async () => {
    seedFakeQueue(fake.state, ten, 0);
    const { actions } = actionsOver();
    fake.reject("remove_from_queue", { code: "DB_SOMETHING", message: "disk", severity: "warning" });
    await actions.removeEntries(["e2"]);
    expect(shown().map((toast) => toast.message)).toEqual(["Could not remove from the queue."]);
    toastStore.setState({ toasts: [] });
    fake.restore("remove_from_queue");
    await actions.removeEntries(["e2"]);
    fake.reject("add_to_queue", { code: "QUEUE_FULL", message: "The queue is full", severity: "warning" });
    await pressUndo();
    await vi.waitFor(() => expect(shown().map((toast) => toast.message)).toEqual(["The queue is full."]));
  });
});

describe("clearing up next", () => {
  it("re-adds the next-up entries with next and the rest with end, each in queue order", async () => {
    seedFakeQueue(fake.state, [1, 2, 3, 4, 5], 0);
    queueHandlers.add_to_queue!(fake.state, { trackIds: [9, 8], position: "next", source: null });
    fake.state.outbox.length = 0;
    const before = trackOrder();
    const { actions } = actionsOver();
    await actions.clearUpNext();
    expect(trackOrder()).toEqual([1]);
    expect(shown().map((toast) => toast.message)).toEqual(["Cleared 6 tracks from up next"]);
    await pressUndo();
    await vi.waitFor(() => expect(fake.callsOf("add_to_queue")).toHaveLength(2));
    expect(fake.callsOf("add_to_queue").map((call) => [call.args.trackIds, call.args.position])).toEqual([
      [[9, 8], "next"],
      [[2, 3, 4, 5], "end"],
    ]);
    expect(trackOrder()).toEqual(before);
  });

  it("does nothing with nothing upcoming", async () => {
    seedFakeQueue(fake.state, [1, 2], 1);
    await actionsOver().actions.clearUpNext();
    expect(commands()).toEqual([]);
  });
});

describe("moves", () => {
  it("Play next moves a history entry to the current index and an upcoming one behind the current entry", async () => {
    seedFakeQueue(fake.state, [1, 2, 3, 4, 5, 6], 2);
    const { actions } = actionsOver();
    await actions.playNext("e1");
    expect(fake.callsOf("move_in_queue").map((call) => call.args)).toEqual([{ entryId: "e1", toIndex: 2 }]);
    expect(trackOrder()).toEqual([2, 3, 1, 4, 5, 6]);
    await actions.playNext("e6");
    expect(trackOrder()).toEqual([2, 3, 6, 1, 4, 5]);
  });

  it("a refused move is reported with the core's own text and leaves the queue", async () => {
    seedFakeQueue(fake.state, [1, 2, 3], 0);
    const { actions } = actionsOver();
    expect(await actions.moveEntry("e2", 9)).toBe(false);
    expect(shown().map((toast) => toast.message)).toEqual(["That position is not in the queue."]);
    expect(trackOrder()).toEqual([1, 2, 3]);
  });
});

describe("saving the queue as a playlist", () => {
  it("makes a playlist of every entry's track in queue order, history and current included", async () => {
    seedFakeQueue(fake.state, [7, 3, 9, 1], 2);
    const { actions } = actionsOver();
    const made = await actions.saveAsPlaylist("Evening");
    expect(made?.name).toBe("Evening");
    expect(fake.callsOf("playlist_create").map((call) => call.args)).toEqual([{ name: "Evening", description: null, trackIds: [7, 3, 9, 1] }]);
    expect(await playlistApi.trackIds(made!.id, 0, 10)).toEqual([7, 3, 9, 1]);
    expect(shown().map((toast) => toast.message)).toEqual(['Created "Evening" with 4 tracks']);
  });

  it("makes nothing of an empty queue, and answers null when the core refuses", async () => {
    seedFakeQueue(fake.state, [], -1);
    const { actions } = actionsOver();
    expect(await actions.saveAsPlaylist("Nothing")).toBeNull();
    expect(fake.callsOf("playlist_create")).toEqual([]);

    seedFakeQueue(fake.state, [1, 2], 0);
    fake.reject("playlist_create", "PLAYLIST_LIMIT_REACHED");
    expect(await actions.saveAsPlaylist("Full")).toBeNull();
    expect(shown().map((toast) => toast.message)).not.toContain("Created \"Full\" with 2 tracks");
  });
});
