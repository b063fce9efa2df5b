// The help overlay opened with "?": its shortcut, there from the page's first frame, and its dialog
// (`shortcuts-overlay-dialog`), whose module is fetched at the shell's first idle moment, or at
// once when the overlay opens before then.
import { useStore } from "zustand";

import { idlePart } from "../ui/idle-part";
import type { ShortcutAction } from "./shortcut-registry";
import { shortcutsOverlayStore } from "./shortcuts-overlay-store";
import { useShortcutActions } from "./use-shortcut-actions";

const openOverlay: ShortcutAction = {
  id: "app.shortcuts",
  label: "components.shortcuts.actions.show_shortcuts",
  group: "general",
  scope: "app",
  defaultBindings: ["?"],
  run: () => shortcutsOverlayStore.getState().setOpen(true),
};

const ShortcutsOverlayDialog = idlePart(
  () => import("./shortcuts-overlay-dialog").then((module) => module.ShortcutsOverlayDialog),
  () => useStore(shortcutsOverlayStore, (state) => state.open),
);

export function ShortcutsOverlay() {
  useShortcutActions([openOverlay]);
  return <ShortcutsOverlayDialog />;
}
