// The queue's selection, shared by the queue screen and the side panel: the selected entry ids,
// the anchor of Shift ranges, and whether history is shown. Held in memory for the page.
import { createStore } from "zustand/vanilla";

import type { EntryId } from "../ipc/generated/wire-types";

export interface QueueSelectionState {
  selected: ReadonlySet<EntryId>;
  anchor: EntryId | null;
  historyOpen: boolean;
}

export interface ClickModifiers {
  ctrl?: boolean;
  shift?: boolean;
}

export interface QueueSelectionStore {
  get: () => QueueSelectionState;
  subscribe: (listener: () => void) => () => void;
  /** A click on `entryId` among the entries listed now, in their visible order. */
  click: (entryId: EntryId, visible: readonly EntryId[], modifiers?: ClickModifiers) => void;
  /** Adds or takes out one entry (Space), which becomes the anchor. */
  toggle: (entryId: EntryId) => void;
  selectAll: (visible: readonly EntryId[]) => void;
  clear: () => void;
  /** Drops the ids no longer in the queue; the state stays the same object when none went. */
  prune: (present: ReadonlySet<EntryId>) => void;
  toggleHistory: () => void;
}

const noneSelected: ReadonlySet<EntryId> = new Set();

export const initialQueueSelection = (): QueueSelectionState => ({ selected: noneSelected, anchor: null, historyOpen: false });

/** The state after a click, from the state before it. */
export function clickedSelection(state: QueueSelectionState, entryId: EntryId, visible: readonly EntryId[], { ctrl = false, shift = false }: ClickModifiers = {}): QueueSelectionState {
  const anchorAt = state.anchor === null ? -1 : visible.indexOf(state.anchor);
  const at = visible.indexOf(entryId);
  if (shift && anchorAt >= 0 && at >= 0) {
    const range = visible.slice(Math.min(anchorAt, at), Math.max(anchorAt, at) + 1);
    const selected = new Set(ctrl ? [...state.selected, ...range] : range);
    return { ...state, selected };
  }
  if (ctrl && !shift) {
    const selected = new Set(state.selected);
    if (selected.has(entryId)) selected.delete(entryId);
    else selected.add(entryId);
    return { ...state, selected, anchor: entryId };
  }
  return { ...state, selected: new Set([entryId]), anchor: entryId };
}

export function prunedSelection(state: QueueSelectionState, present: ReadonlySet<EntryId>): QueueSelectionState {
  const gone = [...state.selected].some((id) => !present.has(id));
  const anchorGone = state.anchor !== null && !present.has(state.anchor);
  if (!gone && !anchorGone) return state;
  return {
    ...state,
    selected: gone ? new Set([...state.selected].filter((id) => present.has(id))) : state.selected,
    anchor: anchorGone ? null : state.anchor,
  };
}

export function createQueueSelectionStore(): QueueSelectionStore {
  const store = createStore<QueueSelectionState>(initialQueueSelection);
  const replace = (next: QueueSelectionState) => {
    if (next !== store.getState()) store.setState(next, true);
  };
  return {
    get: () => store.getState(),
    subscribe: (listener) => store.subscribe(() => listener()),
    click: (entryId, visible, modifiers) => replace(clickedSelection(store.getState(), entryId, visible, modifiers)),
    toggle: (entryId) => replace(clickedSelection(store.getState(), entryId, [entryId], { ctrl: true })),
    selectAll: (visible) => replace({ ...store.getState(), selected: new Set(visible), anchor: visible[0] ?? null }),
    clear: () => {
      const held = store.getState();
      if (held.selected.size > 0 || held.anchor !== null) replace({ ...held, selected: noneSelected, anchor: null });
    },
    prune: (present) => replace(prunedSelection(store.getState(), present)),
    toggleHistory: () => replace({ ...store.getState(), historyOpen: !store.getState().historyOpen }),
  };
}

/** The page's one queue selection. */
export const queueSelectionStore = createQueueSelectionStore();
