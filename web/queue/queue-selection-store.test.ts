import { describe, expect, it } from "vitest";

import { createQueueSelectionStore } from "./queue-selection-store";

const visible = ["a", "b", "c", "d", "e"];
const selected = (store: ReturnType<typeof createQueueSelectionStore>) => [...store.get().selected].sort();

describe("queueSelectionStore", () => {
  const clicks: { why: string; steps: [string, { ctrl?: boolean; shift?: boolean }][]; list?: string[]; selected: string[]; anchor: string | null }[] = [
    { why: "a plain click selects only the entry", steps: [["b", {}], ["d", {}]], selected: ["d"], anchor: "d" },
    { why: "Ctrl toggles and moves the anchor", steps: [["b", {}], ["d", { ctrl: true }], ["b", { ctrl: true }]], selected: ["d"], anchor: "b" },
    { why: "Shift selects the range from the anchor, which stays", steps: [["b", {}], ["d", { shift: true }]], selected: ["b", "c", "d"], anchor: "b" },
    { why: "Ctrl+Shift adds the range to the selection", steps: [["a", {}], ["c", { ctrl: true }], ["e", { ctrl: true, shift: true }]], selected: ["a", "c", "d", "e"], anchor: "c" },
    // "a" is history the list no longer shows: the range has no start.
    { why: "Shift from a hidden anchor selects only the entry", steps: [["a", {}], ["d", { shift: true }]], list: ["b", "c", "d", "e"], selected: ["d"], anchor: "d" },
  ];
  it.each(clicks)("$why", ({ steps, list, selected: expected, anchor }) => {
    const store = createQueueSelectionStore();
    steps.forEach(([id, modifiers], i) => store.click(id, i === steps.length - 1 && list ? list : visible, modifiers));
    expect(selected(store)).toEqual(expected);
    expect(store.get().anchor).toBe(anchor);
  });

  it("selects all listed entries with the first as anchor, and clears", () => {
    const store = createQueueSelectionStore();
    store.selectAll(visible);
    expect(selected(store)).toEqual(visible);
    expect(store.get().anchor).toBe("a");
    store.clear();
    expect([selected(store), store.get().anchor]).toEqual([[], null]);
  });

  it("prune drops gone ids and a gone anchor, and keeps the same state object when nothing went", () => {
    const store = createQueueSelectionStore();
    store.click("b", visible);
    store.click("d", visible, { ctrl: true });
    let changes = 0;
    store.subscribe(() => changes++);
    const before = store.get();
    store.prune(new Set(visible));
    expect(store.get()).toBe(before);
    expect(changes).toBe(0);
    store.prune(new Set(["a", "b", "c"]));
    expect(selected(store)).toEqual(["b"]);
    expect(store.get().anchor).toBeNull();
    expect(changes).toBe(1);
  });

  it("keeps the history flag apart from the selection", () => {
    const store = createQueueSelectionStore();
    expect(store.get().historyOpen).toBe(false);
    store.click("a", visible);
    store.toggleHistory();
    expect([store.get().historyOpen, selected(store)]).toEqual([true, ["a"]]);
  });
});
