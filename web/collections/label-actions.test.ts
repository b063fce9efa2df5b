import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { newFakeCore } from "../test/fake-core/bridge-module";
import type { FakeCore } from "../test/fake-core/fake-core";
import { addFakeLabel } from "../test/fake-core/labels";
import { toastStore } from "../ui/toast-store";
import { createLabelActions, type LabelActions } from "./label-actions";

vi.mock("../ipc/bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

let core: FakeCore;
let client: QueryClient;
let actions: LabelActions;
let invalidated: unknown[][];

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  toastStore.setState({ toasts: [] });
  core = newFakeCore();
  core.state.trackLibrary.count = 10;
  addFakeLabel(core.state.labels, "Road trip", "red", [1, 2]);
  client = new QueryClient();
  invalidated = [];
  vi.spyOn(client, "invalidateQueries").mockImplementation(async (filters) => {
    invalidated.push([...(filters?.queryKey ?? [])]);
  });
  actions = createLabelActions(client);
});
afterEach(() => vi.restoreAllMocks());

const shown = () => toastStore.getState().toasts.map((entry) => entry.message);

describe("label actions", () => {
  it.each<[string, (a: LabelActions) => Promise<unknown>, unknown, string[]]>([
    ["a new name gives the new label", (a) => a.create("Calm", "orange"), expect.objectContaining({ id: 2, name: "Calm", color: "orange" }), []],
    ["a name taken in another case shows the code's text, not the fallback", (a) => a.create("ROAD TRIP", "orange"), null, ["You already have a label with that name."]],
    ["a rename to a free name succeeds", (a) => a.update(1, { name: "Drive" }), true, []],
    ["updating a label that is gone shows its code's text", (a) => a.update(9, { color: "blue" }), false, ["This label no longer exists."]],
    ["a deletion that fails without a code shows its fallback", (a) => (core.reject("label_delete", "disk gone"), a.remove(1)), false, ["Couldn't delete the label."]],
    ["an assignment that fails without a code shows its fallback", (a) => (core.reject("label_assign", "disk gone"), a.assign("track", [3], [1], [])), false, ["Couldn't change the labels."]],
    ["a creation that fails without a code shows the save fallback", (a) => (core.reject("label_create", "disk gone"), a.create("Calm", "orange")), null, ["Couldn't save the label."]],
  ])("%s; the labels family is invalidated once", async (_why, run, result, toasts) => {
    expect(await run(actions)).toEqual(result);
    expect(shown()).toEqual(toasts);
    expect(invalidated).toEqual([["labels"]]);
  });

  it("an update sends null for what it leaves out", async () => {
    await actions.update(1, { color: "teal" });
    expect(core.callsOf("label_update").map((call) => call.args)).toEqual([{ id: 1, name: null, color: "teal" }]);
    expect(core.state.labels.list[0]).toEqual({ id: 1, name: "Road trip", color: "teal" });
  });
});
