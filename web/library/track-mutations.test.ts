import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { newFakeCore } from "../test/fake-core/bridge-module";
import type { FakeCore } from "../test/fake-core/fake-core";
import { trackRowFixture } from "../test/fake-core/track-row-fixture";
import { queryKeys } from "../ipc/query-keys";
import { toastStore } from "../ui/toast-store";
import { createTrackMutations, ratingAnnouncement, type TrackMutations } from "./track-mutations";
import { trackRowOptions, trackRowSetIds } from "./track-queries";
import type { TrackPageDto, TrackRowDto } from "../ipc/generated/wire-types";
import type { AppError } from "../ipc/generated/wire-types";

vi.mock("../ipc/bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

const row = trackRowFixture;

const keys = {
  pageWith: queryKeys.tracks.page({ text: "" }, 0),
  pageWithout: queryKeys.tracks.page({ text: "" }, 1),
  row: queryKeys.tracks.row(1),
  otherRow: queryKeys.tracks.row(9),
  set: queryKeys.tracks.rows([1, 2, 3]),
  details: queryKeys.tracks.details(1),
  albumPage: queryKeys.albums.page(7),
  artistPage: queryKeys.artists.page(3),
};

let core: FakeCore;
let client: QueryClient;
let mutations: TrackMutations;
let seeded: Record<keyof typeof keys, unknown>;
// Replies the fake core has settled so far.
let settled = 0;

// Real timers: the fake core settles each reply a task later.
beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  toastStore.setState({ toasts: [] });
  settled = 0;
  core = newFakeCore(undefined, (run) =>
    setTimeout(() => {
      run();
      settled++;
    }, 0),
  );
  core.reply("favorite_set", null);
  core.reply("rating_set", null);
  client = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
  mutations = createTrackMutations(client);
  seeded = {
    pageWith: { rows: [row(1), row(2, { liked: true, rating: 4 })], total: 2 } satisfies TrackPageDto,
    pageWithout: { rows: [row(5), row(6)], total: 2 } satisfies TrackPageDto,
    row: row(1),
    otherRow: row(9),
    set: [row(1), row(3)],
    details: { id: 1, title: "details are not rows of a list" },
    albumPage: { liked: false, tracks: [row(1), row(4)] },
    artistPage: { liked: false, topTracks: [{ track: row(2), plays: 3 }, { track: row(8), plays: 1 }] },
  };
  for (const [name, data] of Object.entries(seeded)) client.setQueryData(keys[name as keyof typeof keys], data);
});
afterEach(() => {
  vi.restoreAllMocks();
});

/** Waits until `command` has been called `count` times: what a call does before it asks the core has run. */
const calledTimes = (command: string, count: number) => expect.poll(() => core.callsOf(command).length).toBe(count);
const cached = (name: keyof typeof keys) => client.getQueryData(keys[name]);
const toasts = () => toastStore.getState().toasts.filter((t) => !t.closing);
// A code with no text of its own, so the caller's fallback text shows.
const wireError = { code: "SOMETHING_UNLISTED", message: "m", severity: "high" } satisfies AppError;

describe("optimistic likes and ratings", () => {
  it.each([
    ["a like", (m: TrackMutations) => m.setLiked([1, 2], true), "liked", true, "favorite_set", { kind: "track", ids: [1, 2], liked: true }],
    ["a rating", (m: TrackMutations) => m.setRating([1, 2], 6), "rating", 6, "rating_set", { ids: [1, 2], halfStars: 6 }],
    // 0 half stars is "unrated" in the cache, as the core's rows say it.
    ["a cleared rating", (m: TrackMutations) => m.setRating([1, 2], 0), "rating", null, "rating_set", { ids: [1, 2], halfStars: 0 }],
  ] as const)("%s shows in every page, row and set before the core answers", async (_name, run, field, value, command, args) => {
    core.hold(command);
    const done = run(mutations);
    await calledTimes(command, 1);
    const page = cached("pageWith") as TrackPageDto;
    expect(page.rows.map((r) => r[field])).toEqual([value, value]);
    expect((cached("row") as TrackRowDto)[field]).toBe(value);
    expect((cached("set") as TrackRowDto[]).map((r) => r[field])).toEqual([value, row(3)[field]]);
    // The songs of album and artist pages show it too; the other songs stay the same objects.
    const album = cached("albumPage") as { tracks: TrackRowDto[] };
    expect(album.tracks.map((r) => r[field])).toEqual([value, row(4)[field]]);
    expect(album.tracks[1]).toBe((seeded.albumPage as { tracks: TrackRowDto[] }).tracks[1]);
    const artist = cached("artistPage") as { topTracks: { track: TrackRowDto; plays: number }[] };
    expect(artist.topTracks.map((entry) => [entry.track[field], entry.plays])).toEqual([
      [value, 3],
      [row(8)[field], 1],
    ]);
    // Lists without the tracks, and rows of other tracks, keep their identity: nothing redraws.
    expect(cached("pageWithout")).toBe(seeded.pageWithout);
    expect(cached("otherRow")).toBe(seeded.otherRow);
    expect(cached("details")).toBe(seeded.details);
    core.release(command);
    await done;
    expect(core.callsOf(command).map((c) => c.args)).toEqual([args]);
    expect(client.getQueryState(keys.pageWith)?.isInvalidated).toBe(true);
  });

  it("keeps a row that already has the value, and a page of only such rows, as the same objects", async () => {
    const before = cached("pageWith") as TrackPageDto;
    await mutations.setLiked([2], true);
    expect(cached("pageWith")).toBe(before);
    expect((cached("pageWith") as TrackPageDto).rows[1]).toBe(before.rows[1]);
  });

  it.each([
    ["like", (m: TrackMutations) => m.setLiked([1, 2, 3], true), "favorite_set", "Couldn't save this like."],
    ["rating", (m: TrackMutations) => m.setRating([1, 2, 3], 8, true), "rating_set", "Couldn't save this rating."],
  ] as const)("a refused %s puts back every cached page, row and set, the very objects", async (_name, run, command, text) => {
    core.reject(command, wireError);
    await run(mutations);
    for (const name of Object.keys(keys) as (keyof typeof keys)[]) expect(cached(name), name).toBe(seeded[name]);
    expect(toasts().map((t) => [t.variant, t.message])).toEqual([["error", text]]);
    expect(client.getQueryState(keys.row)?.isInvalidated).toBe(true);
  });

  it("cancels a row still loading, so its late answer cannot undo the like", async () => {
    core.reply("tracks_by_ids", [row(4)]);
    core.hold("tracks_by_ids");
    const loading = client.fetchQuery(trackRowOptions(4)).catch(() => undefined);
    await calledTimes("tracks_by_ids", 1);
    client.setQueryData(queryKeys.tracks.row(4), row(4));
    await mutations.setLiked([4], true);
    const before = settled;
    core.release("tracks_by_ids");
    await expect.poll(() => settled).toBe(before + 1); // the late answer has come
    await loading;
    expect((client.getQueryData(queryKeys.tracks.row(4)) as TrackRowDto).liked).toBe(true);
  });

  it("sends nothing for no ids", async () => {
    await mutations.setLiked([], true);
    await mutations.setRating([], 4, true);
    expect(core.callsOf("favorite_set").length + core.callsOf("rating_set").length).toBe(0);
  });

  it("toggle likes an unliked row and unlikes a liked one", async () => {
    await mutations.toggle(row(1));
    await mutations.toggle(row(2, { liked: true }));
    expect(core.callsOf("favorite_set").map((c) => [c.args.ids, c.args.liked])).toEqual([
      [[1], true],
      [[2], false],
    ]);
  });
});

describe("the rating announcement", () => {
  it.each([
    [0, "Rating cleared"],
    [2, "Rated 1 star"],
    // The plural follows the stars, not the half stars: 3.5 reads as the plural.
    [7, "Rated 3.5 stars"],
    [10, "Rated 5 stars"],
  ])("%d half stars read %s", (halfStars, text) => {
    expect(ratingAnnouncement(halfStars)).toBe(text);
  });

  it("is shown for 2500 ms only when asked for and only once the core took the rating", async () => {
    await mutations.setRating([1], 6);
    expect(toasts()).toEqual([]);
    await mutations.setRating([1], 6, true);
    expect(toasts().map((t) => [t.message, t.duration])).toEqual([["Rated 3 stars", 2500]]);
  });
});

describe("clearing a rating with an Undo", () => {
  it("clears without the announcement, offers Undo for 8000 ms, and Undo sets the previous rating once", async () => {
    await mutations.clearRating(2, 4);
    expect(toasts().map((t) => [t.message, t.duration, t.action?.label])).toEqual([["Rating cleared", 8000, "Undo"]]);
    expect(((cached("pageWith") as TrackPageDto).rows[1] as TrackRowDto).rating).toBeNull();
    const undo = toasts()[0]?.action?.onClick;
    undo?.();
    undo?.();
    await calledTimes("rating_set", 2);
    expect(core.callsOf("rating_set").map((c) => c.args.halfStars)).toEqual([0, 4]);
  });

  it("offers no Undo when the clear was refused", async () => {
    core.reject("rating_set", wireError);
    await mutations.clearRating(2, 4);
    expect(toasts().map((t) => t.message)).toEqual(["Couldn't save this rating."]);
  });
});

describe("row set keys", () => {
  it("sort the ids and hold each once, so one set has one key", () => {
    expect(trackRowSetIds([5, 1, 5, 3])).toEqual([1, 3, 5]);
  });
});
