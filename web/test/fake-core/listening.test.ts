import { describe, expect, it } from "vitest";

import { FakeCore } from "./fake-core";
import { timeMachineReport } from "./time-machine";

// Settles at once, so a test reads replies and events in order without timers.
const now = (run: () => void) => run();
const at = (day: number, hour: number) => Date.UTC(2024, 0, day, hour);

describe("the fake core's time machine report", () => {
  it("counts only the plays of the range, by UTC day and Monday-first clock cell", () => {
    const core = new FakeCore(undefined, now);
    core.state.trackLibrary.count = 20;
    // 1 January 2024 was a Monday.
    core.state.history.plays = [
      { trackId: 3, startedAt: at(1, 21), playedMs: 1000 },
      { trackId: 3, startedAt: at(2, 9), playedMs: 1000 },
      { trackId: 4, startedAt: at(2, 10), playedMs: 500, counted: false },
      { trackId: 5, startedAt: at(9, 12), playedMs: 1000 },
    ];
    const report = timeMachineReport(core.state, at(1, 0), at(3, 0), at(3, 12));
    expect([report.plays, report.listenMs, report.uniqueTracks, report.activeDays]).toEqual([2, 2500, 2, 2]);
    expect(report.heatmap[0 * 24 + 21]).toBe(1);
    expect(report.heatmap[1 * 24 + 9]).toBe(1);
    expect(report.days.map((entry) => entry.day)).toEqual([at(1, 0) / 86_400_000, at(2, 0) / 86_400_000]);
    expect(report.topTracks.map((entry) => [entry.track.id, entry.plays])).toEqual([
      [3, 2],
      [4, 0],
    ]);
    expect([report.longestStreak, report.currentStreak]).toEqual([2, 2]);
    // Track 5's first play is outside the range: only 3 and 4 were discovered in it.
    expect(report.discoveries.map((entry) => entry.track.id)).toEqual([4, 3]);
  });
});

describe("the fake core's missing tracks", () => {
  const missing = (id: number) => ({ id, title: `T${id}`, artist: "", path: `/m/${id}.flac`, missingSince: 0, sizeBytes: 1 });

  it("forgets and restores by id, counting only what changed, and announces each change", async () => {
    const core = new FakeCore(undefined, now);
    core.state.health.missing = [1, 2, 3].map(missing);
    const heard: string[] = [];
    core.bridge.listen("library:changed", (message) => heard.push(message.event));
    expect(await core.bridge.invoke("missing_forget", { ids: [1, 2, 99] })).toBe(2);
    expect(((await core.bridge.invoke("library_health_report")) as { missing: { total: number } }).missing.total).toBe(1);
    expect(await core.bridge.invoke("missing_unforget", { ids: [2, 3] })).toBe(1);
    expect(await core.bridge.invoke("missing_forget", { ids: [99] })).toBe(0);
    expect(heard).toHaveLength(2);
  });

  it("answers relinks as scripted, refusing a track that is not missing", async () => {
    const core = new FakeCore(undefined, now);
    core.state.health.missing = [missing(1)];
    core.state.health.relinkOutcomes = [null, { code: "HEALTH_FOLDER_OUTSIDE_LIBRARY" }, "relinked"];
    expect(await core.bridge.invoke("missing_relink", { id: 1 })).toBeNull();
    await expect(core.bridge.invoke("missing_relink", { id: 1 })).rejects.toMatchObject({ code: "HEALTH_FOLDER_OUTSIDE_LIBRARY" });
    expect(await core.bridge.invoke("missing_relink", { id: 1 })).toBe("relinked");
    await expect(core.bridge.invoke("missing_relink", { id: 1 })).rejects.toMatchObject({ code: "HEALTH_TRACK_NOT_MISSING" });
  });
});
