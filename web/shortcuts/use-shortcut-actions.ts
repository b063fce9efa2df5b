// Registers a component's actions while it is mounted. The registry is touched again only when
// the list's description changes; `run` and `isEnabled` always call the latest definitions.
import { useEffect, useLayoutEffect, useRef } from "react";

import { shortcutRegistry, type ShortcutAction } from "./shortcut-registry";

/** One line naming everything about the list except its procedures. */
export function describeActions(actions: readonly ShortcutAction[]): string {
  return JSON.stringify(
    actions.map((a) => [a.id, a.label, a.group, a.scope, a.defaultBindings, !!a.allowInInput, !!a.allowRepeat, !!a.hideFromPalette]),
  );
}

export function useShortcutActions(actions: readonly ShortcutAction[]): void {
  const latest = useRef(actions);
  useLayoutEffect(() => {
    latest.current = actions;
  });
  const description = describeActions(actions);
  useEffect(() => {
    const current = (id: string) => latest.current.find((action) => action.id === id);
    const proxies = latest.current.map(
      (action): ShortcutAction => ({
        ...action,
        isEnabled: () => current(action.id)?.isEnabled?.() ?? true,
        run: () => current(action.id)?.run(),
      }),
    );
    return shortcutRegistry.getState().register(proxies);
  }, [description]);
}
