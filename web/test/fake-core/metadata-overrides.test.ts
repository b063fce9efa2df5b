import { describe, expect, it } from "vitest";

import { loadContract } from "../contract";
import type { MetadataFieldStateDto } from "../../ipc/generated/wire-types";
import { metadataOverrideHandlers as handlers } from "./metadata-overrides";
import { defaultFakeState, type FakeState } from "./records";

const library = (): FakeState => {
  const state = defaultFakeState();
  state.trackLibrary.count = 10;
  return state;
};
const stateOf = (s: FakeState, ids: number[], field: string) =>
  (handlers.metadata_override_state!(s, { ids }) as MetadataFieldStateDto[]).find((state) => state.field === field);

describe("the fake core's metadata edits", () => {
  it("tells shared, differing and edited fields apart, as the core does", () => {
    const s = library();
    expect(handlers.metadata_override_set!(s, { ids: [1, 2], edits: [{ field: "album", value: { kind: "text", value: "Mine" } }] })).toBe(2);
    expect(stateOf(s, [1, 2], "album")).toEqual({ field: "album", value: { kind: "text", value: "Mine" }, tagValue: null, overridden: 2 });
    // Differing tracks: a null value, written out as the core writes it.
    expect(stateOf(s, [1, 2], "title")).toEqual({ field: "title", value: null, tagValue: null, overridden: 0 });
    expect(stateOf(s, [1, 2], "discNo")).toEqual({ field: "discNo", value: { kind: "number", value: 1 }, tagValue: { kind: "number", value: 1 }, overridden: 0 });
    expect(handlers.metadata_override_state!(s, { ids: [99] })).toEqual([]);
  });

  it("answers each field state with the core's key set, a mixed value included", () => {
    const samples = loadContract().records.MetadataFieldStateDto as object[];
    const s = library();
    const keys = (value: unknown) => Object.keys(value as object).sort();
    for (const sample of samples) {
      expect(keys(stateOf(s, [1, 2], "title"))).toEqual(keys(sample));
    }
  });

  it("drops an edit equal to the tag, and clears listed fields or all of them", () => {
    const s = library();
    handlers.metadata_override_set!(s, { ids: [1], edits: [{ field: "year", value: { kind: "number", value: 2001 } }, { field: "genres", value: { kind: "list", value: ["X"] } }] });
    expect(handlers.metadata_override_set!(s, { ids: [1], edits: [{ field: "year", value: { kind: "number", value: 1961 } }] })).toBe(1);
    expect(stateOf(s, [1], "year")?.overridden).toBe(0);
    expect(handlers.metadata_override_clear!(s, { ids: [1, 2], fields: ["album"] })).toBe(0);
    expect(handlers.metadata_override_clear!(s, { ids: [1], fields: null })).toBe(1);
    expect(stateOf(s, [1], "genres")).toEqual({ field: "genres", value: { kind: "list", value: ["Jazz"] }, tagValue: { kind: "list", value: ["Jazz"] }, overridden: 0 });
  });
});
