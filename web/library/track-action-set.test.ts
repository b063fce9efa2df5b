import { describe, expect, it, vi } from "vitest";

import { buildTrackActionSet } from "./track-action-set";
import { pageMenuOmits } from "./more-actions-button";

const deps = { mutations: { setLiked: vi.fn(async () => {}), setRating: vi.fn(async () => {}) }, showRatings: true, t: (key: string) => key };
const itemIds = (groups: { id: string }[][]) => groups.map((group) => group.map((item) => item.id));

describe("leaving items out of the action set", () => {
  it("an album or artist menu has no like, unlike or details, and every other item in its place", () => {
    const whole = itemIds(buildTrackActionSet({ ids: [1, 2], count: 2 }, deps).groups);
    const page = itemIds(buildTrackActionSet({ ids: [1, 2], count: 2, omit: pageMenuOmits }, deps).groups);
    expect(page).toEqual(whole.map((group) => group.filter((id) => !pageMenuOmits.includes(id))));
    for (const id of pageMenuOmits) expect(page.flat()).not.toContain(id);
    expect(whole.flat()).toEqual(expect.arrayContaining(["track.like", "track.unlike", "track.show_details"]));
    expect(page[1]).toEqual(["track.labels", "track.edit_metadata"]);
  });

  it("the operations stay, and Play is the given one", async () => {
    const play = vi.fn();
    const set = buildTrackActionSet({ ids: [1], count: 1, play, omit: pageMenuOmits }, deps);
    set.groups[0]!.find((item) => item.id === "track.play")!.run();
    await set.setLiked(true);
    expect(play).toHaveBeenCalledTimes(1);
    expect(deps.mutations.setLiked).toHaveBeenCalledWith([1], true);
  });
});
