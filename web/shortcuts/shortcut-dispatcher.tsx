// The one window-level key listener (bubbling phase, so focused controls see keys first) that
// runs the matching action. A failing action is logged; its key press stays consumed.
import { useEffect } from "react";

import { uiLog } from "../ipc/ui-log";
import { findShortcut } from "./dispatch";
import { shortcutRegistry, type ShortcutAction } from "./shortcut-registry";

function logFailure(action: ShortcutAction, error: unknown): void {
  uiLog.error(`Shortcut ${action.id} failed`, error);
}

function onKeyDown(event: KeyboardEvent): void {
  const { actions, overrides } = shortcutRegistry.getState();
  const action = findShortcut(event, actions.values(), overrides, document);
  if (!action) return;
  event.preventDefault();
  try {
    const result = action.run();
    if (result instanceof Promise) result.catch((error: unknown) => logFailure(action, error));
  } catch (error) {
    logFailure(action, error);
  }
}

export function ShortcutDispatcher() {
  useEffect(() => {
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
  return null;
}
