// A context menu at a point, built from groups of items; an item naming a registered shortcut
// shows that action's first effective binding.
import type { ReactNode } from "react";
import { Fragment } from "react";
import { useStore } from "zustand";

import { Menu, MenuItem, MenuSeparator } from "../ui/menu";
import { ShortcutKeys } from "./kbd";
import { effectiveBindings, shortcutRegistry } from "./shortcut-registry";

export interface ContextMenuItem {
  id: string;
  label: string;
  icon?: ReactNode;
  disabled?: boolean;
  destructive?: boolean;
  run: () => void;
  shortcutId?: string;
}

export interface ActionContextMenuProps {
  point: { x: number; y: number } | null;
  onClose: () => void;
  groups: readonly (readonly ContextMenuItem[])[];
  label?: string;
}

export function ActionContextMenu({ point, onClose, groups, label }: ActionContextMenuProps) {
  const actions = useStore(shortcutRegistry, (state) => state.actions);
  const overrides = useStore(shortcutRegistry, (state) => state.overrides);
  const shown = groups.filter((group) => group.length > 0);
  const firstBinding = (id: string | undefined) => {
    const action = id === undefined ? undefined : actions.get(id);
    return action ? effectiveBindings(action, overrides)[0] : undefined;
  };
  return (
    <Menu open={point !== null} onClose={onClose} point={point} zuno="context-menu" label={label}>
      {shown.map((group, index) => (
        <Fragment key={group[0]?.id ?? index}>
          {index > 0 && <MenuSeparator />}
          {group.map((item) => {
            const binding = firstBinding(item.shortcutId);
            return (
              <MenuItem
                key={item.id}
                icon={item.icon}
                disabled={item.disabled}
                destructive={item.destructive}
                onSelect={item.run}
                shortcut={binding !== undefined ? <ShortcutKeys binding={binding} /> : undefined}
              >
                {item.label}
              </MenuItem>
            );
          })}
        </Fragment>
      ))}
    </Menu>
  );
}
