import { describe, expect, it } from "vitest";

import {
  freshViewId,
  maxTrackViews,
  offeredTrackViews,
  restoreTrackView,
  saveTrackView,
  type CurrentTrackView,
  type TrackView,
} from "./track-views";

const current: CurrentTrackView = { sort: "title", dir: "desc", columns: ["duration", "artist", "genre"], text: "  is:liked  ", liked: true };

const view = (id: string, name: string, over: Partial<TrackView> = {}): TrackView => ({
  id,
  name,
  sort: "artist",
  dir: "asc",
  columns: ["artist", "album", "duration"],
  text: "",
  liked: false,
  ...over,
});

/** Saves the names one after the other, from an empty list. */
const savedInTurn = (...names: string[]) => names.reduce<unknown[]>((stored, name) => saveTrackView(stored, name, current) ?? stored, []);

describe("the id of a new view", () => {
  it.each<[string, string[], string]>([
    ["Café Mix!", [], "cafe-mix"],
    ["Cafe mix", ["cafe-mix"], "cafe-mix-2"],
    ["Café  MIX", ["cafe-mix", "cafe-mix-2"], "cafe-mix-3"],
    ["!!!", [], "view"],
    ["???", ["view"], "view-2"],
    ["abcdefghijklmnopqrstuvwxyzabcd", [], "abcdefghijklmnopqrstuvwx"],
    ["--Ünïcode   ÅÉ--", [], "unicode-ae"],
  ])("%j with %j taken gives %s", (name, taken, id) => {
    expect(freshViewId(name, new Set(taken))).toBe(id);
  });

  it("a different name leading to a taken id gets -2, while the same name again replaces the stored view", () => {
    const first = savedInTurn("Café Mix!");
    const second = saveTrackView(first, "Cafe mix", current)!;
    expect(second.map((entry) => (entry as TrackView).id)).toEqual(["cafe-mix", "cafe-mix-2"]);
    const again = saveTrackView(second, " café mix! ", { ...current, sort: "year" })!;
    expect(again).toHaveLength(2);
    expect(again[0]).toMatchObject({ id: "cafe-mix", name: "Café Mix!", sort: "year" });
  });
});

describe("saving a view", () => {
  it("takes the trimmed name and text, the direction, the liked switch and the columns with duration last", () => {
    expect(savedInTurn("  Night  ")).toEqual([
      { id: "night", name: "Night", sort: "title", dir: "desc", columns: ["artist", "genre", "duration"], text: "is:liked", liked: true },
    ]);
  });

  it("stores relevance as artist, which a saved view can offer", () => {
    const [saved] = saveTrackView([], "Search", { ...current, sort: "relevance" })!;
    expect(saved).toMatchObject({ sort: "artist" });
    expect(offeredTrackViews([saved])).toHaveLength(1);
  });

  it("under a name that differs only in letter case, replaces that view and keeps its id and stored name", () => {
    const stored = [view("a", "Road Trip"), view("b", "Focus")];
    const next = saveTrackView(stored, "ROAD trip", current)!;
    expect(next).toHaveLength(2);
    expect(next[0]).toMatchObject({ id: "a", name: "Road Trip", sort: "title", liked: true });
    expect(next[1]).toBe(stored[1]);
  });

  it("with 20 stored, a new name changes nothing but an existing one still replaces", () => {
    const full = Array.from({ length: maxTrackViews }, (_, i) => view(`v${i}`, `View ${i}`));
    expect(saveTrackView(full, "View 21", current)).toBeNull();
    expect(saveTrackView(full, "view 3", current)?.[3]).toMatchObject({ id: "v3", name: "View 3", sort: "title" });
  });

  it("with a blank name changes nothing", () => {
    expect(saveTrackView([], "   ", current)).toBeNull();
  });
});

describe("the offered views", () => {
  it.each<[string, unknown, number]>([
    ["a known sort is offered", view("a", "A", { sort: "rating" }), 1],
    ["an unknown sort is not", { ...view("a", "A"), sort: "plays" }, 0],
    ["relevance, which only a search has, is not", { ...view("a", "A"), sort: "relevance" }, 0],
    ["an entry that is not a view is not", "a", 0],
  ])("%s", (_why, stored, offered) => {
    expect(offeredTrackViews([stored])).toHaveLength(offered);
  });

  it("normalise their columns: unknown ids dropped, duration last", () => {
    const [offered] = offeredTrackViews([{ ...view("a", "A"), columns: ["duration", "bogus", "year", "year"] }]);
    expect(offered?.columns).toEqual(["year", "duration"]);
  });
});

describe("putting a view back", () => {
  it("replaces the view with the same id in place", () => {
    const stored = [view("a", "A"), view("b", "B")];
    expect(restoreTrackView(stored, view("a", "A", { sort: "year" }))).toEqual([view("a", "A", { sort: "year" }), view("b", "B")]);
  });

  it("appends a view that is gone, keeping the first 20", () => {
    const full = Array.from({ length: maxTrackViews }, (_, i) => view(`v${i}`, `View ${i}`));
    const restored = restoreTrackView(full, view("gone", "Gone"));
    expect(restored).toHaveLength(maxTrackViews);
    expect(restored.map((entry) => (entry as TrackView).id)).not.toContain("gone");
    expect(restoreTrackView(full.slice(1), view("gone", "Gone")).at(-1)).toEqual(view("gone", "Gone"));
  });
});
