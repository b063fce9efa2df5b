import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { newFakeCore } from "../test/fake-core/bridge-module";
import type { FakeCore } from "../test/fake-core/fake-core";
import { toastStore } from "../ui/toast-store";
import { extrapolatedPosition } from "./playback-position";
import { createPlayerStore, type PlayerStore } from "./player-store";
import { playerApi } from "./player-api";
import type { EngineStateDTO, QueueState } from "./generated/wire-types";
import type { AppError, Severity } from "./generated/wire-types";

vi.mock("./bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

let clock = 0;
let core: FakeCore;
let store: PlayerStore;

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "error").mockImplementation(() => {});
  toastStore.setState({ toasts: [] });
  clock = 10_000;
  core = newFakeCore();
  store = createPlayerStore({ now: () => clock });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

// The fake core settles a reply a task later; toasts close on their own after seconds.
const settle = () => vi.advanceTimersByTimeAsync(50);
const toasts = () => toastStore.getState().toasts.filter((t) => !t.closing).map((t) => [t.variant, t.message]);
const wireError = (code: string, severity: Severity = "high"): AppError => ({ code, message: "m", severity });

const engine = (over: Partial<EngineStateDTO>): EngineStateDTO => ({
  status: "playing",
  currentTrackId: 7,
  positionMs: 0,
  atMonotonicMs: 0,
  durationMs: 300_000,
  volume: 0.5,
  gaplessEnabled: true,
  playlistIndex: 0,
  playlistCount: 1,
  outputDevice: "Built-in Audio",
  outputLost: false,
  ...over,
});

const queue = (revision: number, trackId = revision): QueueState => ({
  entries: [{ entryId: `e${trackId}`, trackId, nextUp: false }],
  currentIndex: 0,
  source: null,
  isShuffle: false,
  repeatMode: "none",
  shuffleMode: "standard",
  revision,
});

describe("the queue revision", () => {
  it.each<[string, number, number[], number[]]>([
    // held, incoming in order, the tracks seen after each
    ["older is ignored, newer taken, equal re-applied", 10, [9, 11, 11], [10, 11, 11]],
    ["the wrap from 2^32 − 1 to 0 is newer", 2 ** 32 - 1, [0], [0]],
    ["2^32 − 1 after 0 is older", 0, [2 ** 32 - 1], [0]],
    ["exactly 2^31 ahead counts as newer", 5, [5 + 2 ** 31], [5 + 2 ** 31]],
  ])("%s", (_why, held, incoming, seen) => {
    store.getState().syncQueue(queue(held));
    const after = incoming.map((revision) => {
      store.getState().syncQueue(queue(revision));
      return store.getState().entries[0]?.trackId;
    });
    expect(after).toEqual(seen);
  });

  it("an equal revision is re-applied", () => {
    store.getState().syncQueue(queue(10, 1));
    store.getState().syncQueue(queue(10, 2));
    expect(store.getState().entries[0]?.trackId).toBe(2);
  });

  it("a get_queue_state reply after a newer queue:changed is ignored", () => {
    store.getState().syncQueue(queue(12, 12));
    store.getState().syncQueue({ ...queue(11, 11), entries: undefined as unknown as [] });
    expect(store.getState()).toMatchObject({ queueRevision: 12, entries: [{ trackId: 12 }] });
  });
});

describe("the position", () => {
  it.each<[string, number, number]>([
    ["a known duration caps the run-on", 1200, 1200],
    ["no duration: it runs on freely", 0, 1500],
  ])("%s", (_why, durationMs, expected) => {
    expect(extrapolatedPosition({ status: "playing", positionMs: 1000, durationMs, lastUpdatedTime: 500 }, 1000)).toBe(expected);
  });

  it("stands still while not playing", () => {
    expect(extrapolatedPosition({ status: "paused", positionMs: 1000, durationMs: 0, lastUpdatedTime: 0 }, 9000)).toBe(1000);
  });

  it.each<[string, Partial<EngineStateDTO>, Partial<EngineStateDTO>, number, boolean]>([
    ["both playing the same track, asked after the last update: taken", {}, {}, 10_500, true],
    ["the store changed after the request: skipped", {}, {}, 9_000, false],
    ["the store is paused: skipped", { status: "paused" }, {}, 10_500, false],
    ["the snapshot is paused: skipped", {}, { status: "paused" }, 10_500, false],
    ["another track: skipped", {}, { currentTrackId: 8 }, 10_500, false],
  ])("resync: %s", (_why, held, snapshot, requestedAt, taken) => {
    store.getState().syncState(engine({ positionMs: 1000, ...held }));
    clock = 11_000;
    store.getState().resyncPosition(engine({ positionMs: 4000, ...snapshot }), requestedAt);
    const { positionMs, lastUpdatedTime } = store.getState();
    expect([positionMs, lastUpdatedTime]).toEqual(taken ? [4000, (requestedAt + 11_000) / 2] : [1000, 10_000]);
  });

  // The page's clock is at 10,000 as the first reading is asked for; the core's runs 4,000 ms
  // behind it, and that reading answers 2 ms later.
  it.each<[string, Partial<EngineStateDTO>, number, [number, number][]]>([
    // the report, the page's time at its arrival, [the page's time, the position shown] after
    ["an event 30 ms on its way is not behind", { positionMs: 60_000, atMonotonicMs: 16_000 }, 20_030, [[20_030, 60_030], [20_100, 60_100]]],
    [
      "a seek landing while the output still plays 80 ms of the old sound stands still until then",
      { positionMs: 60_000, atMonotonicMs: 16_080 },
      20_000,
      [[20_000, 60_000], [20_080, 60_000], [20_180, 60_100]],
    ],
    ["a report with no stamp runs on from its arrival", { positionMs: 60_000, atMonotonicMs: 0 }, 20_030, [[20_100, 60_070]]],
  ])("a report placed on the page's clock: %s", (_why, report, arrival, shown) => {
    clock = 10_002;
    store.getState().syncState(engine({ positionMs: 1000, atMonotonicMs: 6_000 }), 10_000);
    expect(store.getState().lastUpdatedTime).toBe(10_000);
    clock = arrival;
    store.getState().syncState(engine(report));
    expect(shown.map(([at]) => [at, extrapolatedPosition(store.getState(), at)])).toEqual(shown);
  });

  it("before any reading a report runs on from its arrival, and a stamped resync is placed at its stamp", () => {
    clock = 10_000;
    store.getState().syncState(engine({ positionMs: 1000, atMonotonicMs: 6_000 }));
    expect(store.getState().lastUpdatedTime).toBe(10_000);
    clock = 15_020;
    store.getState().resyncPosition(engine({ positionMs: 5_000, atMonotonicMs: 11_000 }), 15_000);
    expect(store.getState()).toMatchObject({ positionMs: 5_000, lastUpdatedTime: 15_000 });
  });

  it("a resume reported as running only once the output has played what it held holds the paused position until then", async () => {
    clock = 10_002;
    store.getState().syncState(engine({ status: "paused", positionMs: 30_000, atMonotonicMs: 6_000 }), 10_000);
    clock = 20_000;
    const toggled = store.getState().togglePlay();
    expect(extrapolatedPosition(store.getState(), 20_000)).toBe(30_000);
    clock = 20_010;
    store.getState().syncState(engine({ positionMs: 30_000, atMonotonicMs: 16_060 }));
    await settle();
    await toggled;
    expect([20_050, 20_060, 20_160].map((at) => extrapolatedPosition(store.getState(), at))).toEqual([30_000, 30_000, 30_100]);
  });

  it("an engine snapshot without volume, device or loss flag takes the defaults", () => {
    const partial = { status: "paused", currentTrackId: 3, positionMs: 5, durationMs: 9 } as EngineStateDTO;
    store.getState().syncState(partial);
    expect(store.getState()).toMatchObject({ volume: 1, outputDevice: null, outputLost: false, lastUpdatedTime: 10_000 });
  });
});

describe("the optimistic actions", () => {
  it("togglePlay while stopped sends toggle_play and changes nothing", async () => {
    core.reply("toggle_play", null);
    const before = store.getState();
    const done = store.getState().togglePlay();
    expect(store.getState().status).toBe("stopped");
    expect(store.getState().lastUpdatedTime).toBe(before.lastUpdatedTime);
    await settle();
    await done;
    expect(core.callsOf("toggle_play")).toHaveLength(1);
  });

  it("togglePlay pauses at once at the run-on position, and a failure with nothing newer rolls back", async () => {
    store.getState().syncState(engine({ positionMs: 1000 }));
    core.reject("toggle_play", wireError("AUDIO_STREAM_START_FAILED"));
    clock = 10_400;
    const done = store.getState().togglePlay();
    expect(store.getState()).toMatchObject({ status: "paused", positionMs: 1400, lastUpdatedTime: 10_400 });
    await settle();
    await done;
    expect(store.getState()).toMatchObject({ status: "playing", positionMs: 1000, lastUpdatedTime: 10_000 });
    expect(toasts()).toHaveLength(1);
  });

  it.each(["reply-first", "event-first"] as const)(
    "a toggle_play failure with an audio:state-changed sent %s keeps the event's state",
    async (order) => {
      // The page's real subscription path: the event reaches the store through the bridge.
      const stop = playerApi.onStateChanged((state) => store.getState().syncState(state));
      await settle();
      store.getState().syncState(engine({ status: "paused", positionMs: 2000 }));
      core.reject("toggle_play", wireError("AUDIO_STREAM_START_FAILED"));
      core.emitWithReply("toggle_play", "audio:state-changed", engine({ status: "playing", positionMs: 2100 }), order);
      const done = store.getState().togglePlay();
      await settle();
      await done;
      expect(store.getState()).toMatchObject({ status: "playing", positionMs: 2100 });
      expect(toasts()).toHaveLength(1);
      stop();
    },
  );

  it("a seek failure after a newer engine snapshot restores nothing", async () => {
    store.getState().syncState(engine({ positionMs: 1000 }));
    core.hold("seek_to");
    core.reject("seek_to", wireError("IPC_INVALID_ARGUMENT", "warning"));
    const done = store.getState().seek(60_000);
    expect(store.getState().positionMs).toBe(60_000);
    clock = 10_050;
    store.getState().syncState(engine({ positionMs: 59_000 }));
    core.release("seek_to");
    await settle();
    await done;
    expect(store.getState()).toMatchObject({ positionMs: 59_000, lastUpdatedTime: 10_050 });
    expect(toasts()).toEqual([["warning", "The request was not valid."]]);
  });

  it("a seek failure with nothing newer puts the position back", async () => {
    store.getState().syncState(engine({ positionMs: 1000 }));
    core.reject("seek_to", wireError("IPC_INVALID_ARGUMENT", "warning"));
    clock = 10_200;
    const done = store.getState().seek(60_000);
    await settle();
    await done;
    expect(store.getState()).toMatchObject({ positionMs: 1000, lastUpdatedTime: 10_000 });
  });

  it.each<[string, boolean, number]>([
    ["a failure restores the volume", false, 0.5],
    ["a failure after a newer snapshot keeps the snapshot's", true, 0.3],
  ])("setVolume: %s", async (_why, newer, expected) => {
    store.getState().syncState(engine({ volume: 0.5 }));
    core.hold("set_volume");
    core.reject("set_volume", wireError("IPC_INVALID_ARGUMENT", "warning"));
    const done = store.getState().setVolume(0.9);
    expect(store.getState().volume).toBe(0.9);
    if (newer) store.getState().syncState(engine({ volume: 0.3 }));
    core.release("set_volume");
    await settle();
    await done;
    expect(store.getState().volume).toBe(expected);
  });

  it("setShuffleMode shows at once and is put back on failure", async () => {
    core.reject("set_shuffle_mode", wireError("IPC_INVALID_ARGUMENT", "warning"));
    const done = store.getState().setShuffleMode("favorites");
    expect(store.getState().shuffleMode).toBe("favorites");
    await settle();
    await done;
    expect(store.getState().shuffleMode).toBe("standard");
  });
});

describe("the plain and shuffle actions", () => {
  it("a plain action sends its command with its arguments and presents a failure", async () => {
    core.reject("play_queue", wireError("QUEUE_EMPTY", "warning"));
    await Promise.all([store.getState().playPlaylist([4, 5], 1), settle()]);
    expect(core.callsOf("play_queue")).toEqual([{ command: "play_queue", args: { trackIds: [4, 5], startIndex: 1, source: null } }]);
    expect(toasts()).toEqual([["warning", "The queue is empty."]]);
  });

  it.each<[string, unknown, unknown[][]]>([
    ["a listed code shows its text", wireError("QUEUE_INSUFFICIENT_HISTORY", "warning"), [["warning", "Not enough history. Using standard shuffle."]]],
    ["a plain-text refusal shows the fallback", "Command toggle_shuffle not found", [["warning", "Not enough history. Using standard shuffle."]]],
  ])("toggleShuffle: %s, as a warning", async (_why, rejection, shown) => {
    core.reject("toggle_shuffle", rejection as never);
    await Promise.all([store.getState().toggleShuffle(), settle()]);
    expect(toasts()).toEqual(shown);
    expect(core.callsOf("log_ui_message")).toEqual([]);
  });

  it("playSmartShuffle names the mode's title and neither shows nor logs the error", async () => {
    core.reject("play_smart_shuffle", wireError("QUEUE_INSUFFICIENT_TRACKS", "high"));
    await Promise.all([store.getState().playSmartShuffle("dust_off"), settle()]);
    expect(toasts()).toEqual([["warning", "No music found for shuffle: Deep Rescue. The history might be empty."]]);
    expect(core.callsOf("log_ui_message")).toEqual([]);
  });
});
