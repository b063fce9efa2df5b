import { describe, expect, it } from "vitest";

import { navEntryIds, orderedNavEntries } from "../../app/shell/nav-entries";
import { homeSectionIds, shownSections } from "../../home/home-rules";
import { moveEntry, normaliseList, setHidden, shownOrder } from "./arrange-order";
import { layoutFallbacks, normaliseLayout, resetLayout } from "./layout-group";
import type { TrackView } from "../../ipc/generated/wire-types";

const sidebar = navEntryIds;

describe("moving an entry", () => {
  it.each([
    ["Albums up from an empty order writes the whole order", [], "albums", -1, ["home", "albums", "tracks", "artists", "genres", "years", "folders", "playlists", "liked", "history", "time-machine", "health"]],
    ["History up from a partial order", ["history"], "history", 1, ["home", "history", "tracks", "albums", "artists", "genres", "years", "folders", "playlists", "liked", "time-machine", "health"]],
    ["an unknown and a repeated id are not part of the shown order", ["years", "nope", "years", "home"], "home", -1, ["nope", "home", "years", "tracks", "albums", "artists", "genres", "folders", "playlists", "liked", "history", "time-machine", "health"]],
  ] as const)("%s", (_what, order, id, direction, expected) => {
    expect(moveEntry(sidebar, order, id, direction)).toEqual(expected);
  });

  it.each([
    ["the first entry up", [], "home", -1],
    ["the last entry down", [], "health", 1],
    ["the first of a stored order up", ["liked"], "liked", -1],
    ["an id of no entry", [], "nope", 1],
  ] as const)("changes nothing when moving %s", (_what, order, id, direction) => {
    expect(moveEntry(sidebar, order, id, direction)).toBeUndefined();
  });

  it("keeps the ids of other lists in front of the list's new order", () => {
    // Shown: c, a, b.
    expect(moveEntry(["a", "b", "c"], ["x", "c", "y"], "b", -1)).toEqual(["x", "y", "c", "b", "a"]);
  });

  it("five moves up take an entry five places, each building on the last", () => {
    let order: string[] = [];
    for (let step = 0; step < 5; step += 1) order = moveEntry(sidebar, order, "history", -1) ?? order;
    expect(shownOrder(sidebar, order).indexOf("history")).toBe(9 - 5);
  });
});

describe("hiding and showing", () => {
  it.each([
    ["hiding appends", ["years"], "liked", true, ["years", "liked"]],
    ["hiding again moves it to the end", ["liked", "years"], "liked", true, ["years", "liked"]],
    ["showing removes every copy", ["liked", "years", "liked"], "liked", false, ["years"]],
    ["showing a shown entry changes nothing", ["years"], "liked", false, ["years"]],
  ] as const)("%s", (_what, hidden, id, hide, expected) => {
    expect(setHidden(hidden, id, hide)).toEqual(expected);
  });
});

describe("cleaning the layout group", () => {
  it.each([
    ["unknown ids dropped", ["nope", "albums"], ["albums"]],
    ["the first occurrence wins", ["albums", "home", "albums"], ["albums", "home"]],
    ["a Home shelf is not a sidebar page", ["stats", "liked"], ["liked"]],
  ] as const)("%s", (_what, list, expected) => {
    expect(normaliseList(sidebar, list)).toEqual(expected);
    expect(normaliseLayout({ sidebarOrder: [...list], sidebarHidden: [...list] })).toMatchObject({ sidebarOrder: expected, sidebarHidden: expected });
  });

  it("cleans Home's lists against the shelves, and fills missing keys with their fallbacks", () => {
    const group = normaliseLayout({ homeOrder: ["stats", "albums", "stats"], homeHidden: ["on-this-day", "x"], sidebarWidth: 300 });
    expect(group).toEqual({ ...layoutFallbacks, sidebarWidth: 300, homeOrder: ["stats"], homeHidden: ["on-this-day"] });
  });

  it("a reset gives the fallbacks and keeps the saved track views", () => {
    const view = { name: "Loud" } as unknown as TrackView;
    expect(resetLayout({ sidebarWidth: 300, playerBar: "minimal", trackViews: [view] })).toEqual({ ...layoutFallbacks, trackViews: [view] });
    expect(resetLayout(undefined)).toEqual(layoutFallbacks);
  });
});

describe("the sidebar and the arrange list", () => {
  it.each([
    [[], []],
    [["albums", "home"], ["years"]],
    [["health", "nope", "health", "tracks"], ["home", "health"]],
  ])("show the same order for order %j and hidden %j", (order, hidden) => {
    const off = new Set(hidden);
    expect(orderedNavEntries(order, hidden).map((entry) => entry.id)).toEqual(shownOrder(sidebar, order).filter((id) => !off.has(id)));
    expect(shownSections(order, hidden)).toEqual(shownOrder(homeSectionIds, order).filter((id) => !off.has(id)));
  });
});
