// The one drag of the page, outside the component tree: what is dragged (with the function that
// resolves its payload, kept here from the start so the drop still has it when the source's
// element is gone), the last pointer position of a pointer drag, and the keyboard's edge step.
import { createStore } from "zustand/vanilla";

import type { Point } from "./drop-edge";

/** What a source hands over when its drag starts. */
export interface ActiveDrag {
  kind: string;
  /** How many things are dragged (1 when the source gives no count). */
  count: number;
  label?: string;
  resolve: () => Promise<unknown>;
}

export interface DragStateValue {
  active: ActiveDrag | null;
  pointer: Point | null;
  edgeStep: number;
}

/** The edge ratios a keyboard drag steps through: before, into, after. */
export const keyboardEdgeRatios = [0.1, 0.5, 0.9] as const;
const middleStep = 1;

/** The ratio at `step`, 0.5 for a step outside the list. */
export const keyboardRatioAt = (step: number): number => keyboardEdgeRatios[step as 0 | 1 | 2] ?? 0.5;

/** The step after moving by `delta`: 0 goes back to the middle, anything else is clamped to 0..2. */
export const steppedEdge = (step: number, delta: number): number =>
  delta === 0 ? middleStep : Math.min(keyboardEdgeRatios.length - 1, Math.max(0, step + delta));

const store = createStore<DragStateValue>(() => ({ active: null, pointer: null, edgeStep: middleStep }));

function update(next: Partial<DragStateValue>): void {
  const held = store.getState();
  const changed = (Object.keys(next) as (keyof DragStateValue)[]).some((key) => !Object.is(held[key], next[key]));
  if (changed) store.setState(next);
}

export const dragState = {
  get: (): DragStateValue => store.getState(),
  start(active: ActiveDrag, pointer: Point | null): void {
    store.setState({ active, pointer, edgeStep: middleStep });
  },
  move(pointer: Point): void {
    const held = store.getState().pointer;
    if (!held || held.x !== pointer.x || held.y !== pointer.y) update({ pointer });
  },
  end(): void {
    update({ active: null, pointer: null });
  },
  stepEdge(delta: number): void {
    update({ edgeStep: steppedEdge(store.getState().edgeStep, delta) });
  },
  keyboardRatio: (): number => keyboardRatioAt(store.getState().edgeStep),
  /** Calls `listener` after every change; gives the function that stops it. */
  subscribe: (listener: () => void): (() => void) => store.subscribe(() => listener()),
};

/** True while something is dragged; lists leave their keys to the drag meanwhile. */
export const isDragActive = (): boolean => store.getState().active !== null;
