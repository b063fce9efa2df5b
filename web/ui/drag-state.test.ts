import { afterEach, describe, expect, it, vi } from "vitest";

import { dragState, isDragActive, keyboardRatioAt, steppedEdge } from "./drag-state";

const drag = { kind: "tracks", count: 3, resolve: async () => null };

afterEach(() => dragState.end());

describe("dragState", () => {
  it("starts with the descriptor and pointer, the edge step back in the middle; ends idle", () => {
    dragState.start(drag, null);
    dragState.stepEdge(1);
    dragState.end();
    dragState.start(drag, { x: 4, y: 5 });
    expect(dragState.get()).toEqual({ active: drag, pointer: { x: 4, y: 5 }, edgeStep: 1 });
    expect(isDragActive()).toBe(true);
    dragState.end();
    expect([dragState.get().active, dragState.get().pointer, isDragActive()]).toEqual([null, null, false]);
  });

  it.each<[string, number, number, number]>([
    ["one step down from the middle", 1, -1, 0],
    ["a step of -5 clamps to 0", 1, -5, 0],
    ["a step of +5 clamps to 2", 1, 5, 2],
    ["a step of 0 goes back to the middle", 2, 0, 1],
    ["a step of 0 from the first", 0, 0, 1],
  ])("edge steps: %s", (_reason, from, delta, expected) => {
    expect(steppedEdge(from, delta)).toBe(expected);
  });

  it.each<[string, number, number]>([
    ["before", 0, 0.1],
    ["into", 1, 0.5],
    ["after", 2, 0.9],
    ["past the end", 3, 0.5],
    ["below the start", -1, 0.5],
    ["between steps", 0.5, 0.5],
  ])("the keyboard ratio %s", (_reason, step, ratio) => {
    expect(keyboardRatioAt(step)).toBe(ratio);
  });

  it("steps the edge of the running drag and reads its ratio", () => {
    dragState.start(drag, null);
    dragState.stepEdge(-5);
    expect([dragState.get().edgeStep, dragState.keyboardRatio()]).toEqual([0, 0.1]);
    dragState.stepEdge(0);
    expect([dragState.get().edgeStep, dragState.keyboardRatio()]).toEqual([1, 0.5]);
  });

  it("tells a listener once per change, not for a move to the same place, and not after it unsubscribes", () => {
    const listener = vi.fn();
    const stop = dragState.subscribe(listener);
    dragState.start(drag, { x: 1, y: 1 });
    dragState.move({ x: 2, y: 1 });
    dragState.move({ x: 2, y: 1 });
    dragState.stepEdge(1);
    expect(listener).toHaveBeenCalledTimes(3);
    stop();
    dragState.end();
    expect(listener).toHaveBeenCalledTimes(3);
  });
});
