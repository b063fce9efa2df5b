// The list-scope shortcuts of a track table: they fire while the focus is inside the table and
// act on its selection.
import type { ShortcutAction } from "../shortcuts/shortcut-registry";
import { useShortcutActions } from "../shortcuts/use-shortcut-actions";
import type { ListSelection } from "../ui/list-selection";
import type { TrackActionSet } from "./track-action-set";
import type { TrackRowDto } from "../ipc/generated/wire-types";

export interface ListShortcutOptions {
  count: number;
  selection: ListSelection;
  selectAll: () => void;
  /** The row at the start of the first selected range, when its page is loaded. */
  firstSelectedRow: () => TrackRowDto | undefined;
  actions: TrackActionSet;
  showRatings: boolean;
}

const label = (name: string) => `components.shortcuts.actions.${name}`;

export function listShortcutActions(options: ListShortcutOptions): ShortcutAction[] {
  const state = () => options;
  const hasSelection = () => !state().selection.isEmpty;
  const base = { group: "selection", scope: "list" } as const;
  return [
    { ...base, id: "list.select_all", label: label("list_select_all"), defaultBindings: ["Ctrl+A"], isEnabled: () => state().count > 0, run: () => state().selectAll() },
    { ...base, id: "list.play_selection", label: label("list_play_selection"), defaultBindings: ["Enter"], isEnabled: hasSelection, run: () => state().actions.playNow() },
    { ...base, id: "list.play_next", label: label("list_play_next"), defaultBindings: [], isEnabled: hasSelection, run: () => state().actions.playNext() },
    {
      ...base,
      id: "list.like_selection",
      label: label("list_like_selection"),
      defaultBindings: ["L"],
      isEnabled: hasSelection,
      run: () => state().actions.setLiked(!state().firstSelectedRow()?.liked),
    },
    ...[0, 1, 2, 3, 4, 5].map(
      (stars): ShortcutAction => ({
        ...base,
        id: `list.rate_${stars}`,
        label: label(`list_rate_${stars}`),
        defaultBindings: [`Ctrl+${stars}`],
        isEnabled: () => state().showRatings && hasSelection(),
        run: () => state().actions.rate(stars * 2),
      }),
    ),
    { ...base, id: "list.add_to_queue", label: label("list_add_to_queue"), defaultBindings: [], isEnabled: hasSelection, run: () => state().actions.addToQueue() },
  ];
}

// Built on every render: the registry keeps the first registration and calls the latest
// definitions, so the actions always see the current selection.
export function useListShortcuts(options: ListShortcutOptions): void {
  useShortcutActions(listShortcutActions(options));
}
