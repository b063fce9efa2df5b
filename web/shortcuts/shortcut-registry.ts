// The page's one registry of keyboard actions: what mounted components offer, in registration
// order, and the user's overrides that replace an action's default bindings.
import { createStore } from "zustand/vanilla";

import { canonicalBinding } from "./binding";

export type ShortcutGroup = "playback" | "navigation" | "view" | "selection" | "general";
export type ShortcutScope = "app" | "list" | "dialog";

/** The groups in the order the overlay and the editor list them. */
export const shortcutGroups: readonly ShortcutGroup[] = ["playback", "navigation", "view", "selection", "general"];

export interface ShortcutAction {
  id: string;
  /** Catalogue key of the action's name. */
  label: string;
  group: ShortcutGroup;
  scope: ShortcutScope;
  defaultBindings: readonly string[];
  allowInInput?: boolean;
  allowRepeat?: boolean;
  hideFromPalette?: boolean;
  isEnabled?: () => boolean;
  run: () => void | Promise<unknown>;
}

export type ShortcutOverrides = ReadonlyMap<string, readonly string[]>;

interface RegistryState {
  actions: ReadonlyMap<string, ShortcutAction>;
  overrides: ShortcutOverrides;
  /** Puts the actions in under their ids; the procedure given back removes only these very entries. */
  register: (actions: readonly ShortcutAction[]) => () => void;
  setOverrides: (overrides: ShortcutOverrides) => void;
}

export const shortcutRegistry = createStore<RegistryState>((set, get) => ({
  actions: new Map(),
  overrides: new Map(),
  register: (actions) => {
    const next = new Map(get().actions);
    for (const action of actions) next.set(action.id, action);
    set({ actions: next });
    return () => {
      const current = get().actions;
      const kept = new Map(current);
      let changed = false;
      for (const action of actions) {
        if (kept.get(action.id) === action) {
          kept.delete(action.id);
          changed = true;
        }
      }
      if (changed) set({ actions: kept });
    };
  },
  setOverrides: (overrides) => set({ overrides }),
}));

/** The override map from the settings' `general.shortcutBindings` object (absent: none). */
export function overridesFromSetting(value: Readonly<Record<string, readonly string[]>> | null | undefined): ShortcutOverrides {
  return new Map(Object.entries(value ?? {}));
}

/** The action's bindings in canonical form: its override when it has one (even empty), else its defaults. */
export function effectiveBindings(action: Pick<ShortcutAction, "id" | "defaultBindings">, overrides: ShortcutOverrides): string[] {
  const texts = overrides.has(action.id) ? (overrides.get(action.id) ?? []) : action.defaultBindings;
  return texts.flatMap((text) => {
    const canonical = canonicalBinding(text);
    return canonical === undefined ? [] : [canonical];
  });
}
