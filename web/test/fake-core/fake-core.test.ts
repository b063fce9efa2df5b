import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { loadContract } from "../contract";
import { defaultHandlers } from "./handlers";
import { defaultFakeState, recordSamples } from "./records";
import { FakeCore } from "./fake-core";
import { fakeCandidate, fakeEnrichStatus, fakeMatchStatus, fakeReviewRow } from "./online-matches";

const keysOf = (value: unknown) => Object.keys(value as object).sort();

describe("the fake core against the core's contract", () => {
  const contract = loadContract();

  it.each(Object.entries(recordSamples))("%s has the core's key set", (name, pick) => {
    const sample = contract.records[name];
    expect(sample, `the contract has no ${name} sample`).toBeDefined();
    expect(keysOf(pick(defaultFakeState()))).toEqual(keysOf(sample));
  });

  // The core's samples of these are lists of several states: each has the fake's key sets.
  it.each<[string, unknown]>([
    ["MatchStatusDto", fakeMatchStatus({ running: true })],
    ["MatchReviewDto", fakeReviewRow(7, [fakeCandidate("mb", 0.9)])],
    ["EnrichStatusDto", fakeEnrichStatus("working")],
  ])("%s, each sample of the core's, has the fake's key sets", (name, fake) => {
    const samples = contract.records[name] as Record<string, unknown>[];
    expect(samples.length).toBeGreaterThan(0);
    const nested = (value: unknown, key: string) => keysOf(((value as Record<string, unknown[]>)[key] ?? [])[0] ?? {});
    for (const sample of samples) {
      expect(keysOf(fake)).toEqual(keysOf(sample));
      if (name === "MatchStatusDto") expect(keysOf((fake as { run: object }).run)).toEqual(keysOf(sample.run));
      if (name === "MatchReviewDto") expect(nested(fake, "candidates")).toEqual(nested(sample, "candidates"));
      if (name === "EnrichStatusDto") expect(nested(fake, "features")).toEqual(nested(sample, "features"));
    }
  });

  it("answers load_themes with the core's own catalogue of its eight built-in themes", () => {
    expect(defaultFakeState().themes.catalog).toEqual(contract.records.ThemeCatalog);
    expect(defaultFakeState().themes.catalog.themes).toHaveLength(8);
  });

  it("nests the queue entry and the sleep timer as the core does", () => {
    const queue = contract.records.QueueState as { entries: object[]; source: object };
    const fake = defaultFakeState();
    fake.queueState.entries.push({ entryId: "x", trackId: 1, nextUp: false });
    expect(keysOf(fake.queueState.entries[0])).toEqual(keysOf(queue.entries[0]));
    expect(keysOf({ kind: "album", id: 1, label: "A" })).toEqual(keysOf(queue.source));
    const timers = contract.records.TimersState as { sleep: object };
    expect(["fading", "remainingMs", "spec"]).toEqual(keysOf(timers.sleep));
  });

  it("answers only commands the core has", () => {
    const names = new Set(contract.commands.map((c) => c.name));
    expect(Object.keys(defaultHandlers).filter((n) => !names.has(n))).toEqual([]);
  });

  it("holds the core's events and a bootstrap script", () => {
    expect(contract.events).toHaveLength(13);
    expect(contract.bootstrapScript).toContain("__ZUNO_BOOTSTRAP__");
    expect(contract.contentSecurityPolicy["connect-src"]).toBe("'none'");
  });
});

describe("the fake core's scenarios", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const settled = async <T>(promise: Promise<T>) => {
    const outcome = promise.then(
      (value) => ({ ok: true, value }),
      (error: unknown) => ({ ok: false, error }),
    );
    await vi.runAllTimersAsync();
    return outcome;
  };

  it.each([
    ["a state reply", "get_queue_state", (c: FakeCore) => c, { ok: true, value: defaultFakeState().queueState }],
    [
      "a wire error",
      "play_track",
      (c: FakeCore) => (c.reject("play_track", { code: "TRACK_NOT_FOUND", message: "m", severity: "high" }), c),
      { ok: false, error: { code: "TRACK_NOT_FOUND", message: "m", severity: "high" } },
    ],
    ["a plain text", "pause_track", (c: FakeCore) => (c.reject("pause_track", "Call refused"), c), { ok: false, error: "Call refused" }],
    ["a set reply", "seek_to", (c: FakeCore) => (c.reply("seek_to", null), c), { ok: true, value: null }],
  ])("settles %s", async (_why, command, arrange, expected) => {
    const core = arrange(new FakeCore());
    expect(await settled(core.bridge.invoke(command, {}))).toEqual(expected);
    expect(core.unexpected).toEqual([]);
  });

  it("logs calls with a copy of their arguments, and flags unhandled ones", async () => {
    const core = new FakeCore();
    core.expectUnhandled("expected_gap");
    const args = { positionMs: 5 };
    const first = settled(core.bridge.invoke("unknown_thing", args));
    const second = settled(core.bridge.invoke("expected_gap"));
    args.positionMs = 6;
    expect(await first).toEqual({ ok: false, error: "Command unknown_thing not found" });
    expect((await second).ok).toBe(false);
    expect(core.calls).toEqual([
      { command: "unknown_thing", args: { positionMs: 5 } },
      { command: "expected_gap", args: {} },
    ]);
    expect(core.unexpected).toEqual(["unknown_thing"]);
  });

  it("keeps held replies until released, in call order", async () => {
    const core = new FakeCore();
    core.hold("get_app_info");
    const order: string[] = [];
    void core.bridge.invoke("get_app_info").then(() => order.push("first"));
    void core.bridge.invoke("get_app_info").then(() => order.push("second"));
    await vi.runAllTimersAsync();
    expect(order).toEqual([]);
    expect(core.release("get_app_info")).toBe(2);
    await vi.runAllTimersAsync();
    expect(order).toEqual(["first", "second"]);
  });

  it.each([
    ["reply-first", ["reply", "event"]],
    ["event-first", ["event", "reply"]],
  ] as const)("delivers an event sent with a reply %s", async (order, expected) => {
    const core = new FakeCore();
    const seen: string[] = [];
    core.bridge.listen("queue:changed", () => seen.push("event"));
    core.emitWithReply("play_queue", "queue:changed", {}, order);
    core.reply("play_queue", null);
    void core.bridge.invoke("play_queue").then(() => seen.push("reply"));
    await vi.runAllTimersAsync();
    expect(seen).toEqual(expected);
  });

  it("gives listeners {event, payload} until they stop, and channels their frames", () => {
    const core = new FakeCore();
    const messages: unknown[] = [];
    const stop = core.bridge.listen("timers:changed", (m) => messages.push(m));
    core.emit("timers:changed", { stopAfterCurrent: true });
    stop();
    core.emit("timers:changed", { stopAfterCurrent: false });
    expect(messages).toEqual([{ event: "timers:changed", payload: { stopAfterCurrent: true } }]);

    const frames: number[][] = [];
    const id = core.bridge.openChannel((f) => frames.push([...f]));
    core.bridge.frames(id, ["AQID"]);
    core.sendFrames(id, [new Uint8Array([9])]);
    core.bridge.closeChannel(id);
    core.sendFrames(id, [new Uint8Array([8])]);
    expect(frames).toEqual([[1, 2, 3], [9]]);
  });

  it("exposes a frozen bridge", () => {
    const core = new FakeCore();
    expect(Object.isFrozen(core.bridge)).toBe(true);
  });
});
