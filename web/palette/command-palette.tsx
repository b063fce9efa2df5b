// The command palette: its commands, its shortcuts and its session (which starts over on each
// opening), there from the page's first frame, and its dialog (`palette-dialog`), whose module is
// fetched at the shell's first idle moment, or at once when the palette opens before then.
import { useStore } from "zustand";

import type { ShortcutAction } from "../shortcuts/shortcut-registry";
import { useShortcutActions } from "../shortcuts/use-shortcut-actions";
import { idlePart } from "../ui/idle-part";
import { actionsProvider } from "./actions-provider";
import { registerPaletteProvider } from "./palette-providers";
import "./palette-session";
import { commandPaletteStore } from "./palette-store";

// The commands stay registered for the life of the page.
registerPaletteProvider(actionsProvider);

const paletteLabel = "components.shortcuts.actions.open_palette";

const paletteActions: ShortcutAction[] = [
  {
    id: "app.command_palette",
    label: paletteLabel,
    group: "general",
    scope: "app",
    defaultBindings: ["Ctrl+K"],
    allowInInput: true,
    hideFromPalette: true,
    run: () => commandPaletteStore.getState().setOpen(true),
  },
  {
    id: "app.command_palette_close",
    label: paletteLabel,
    group: "general",
    scope: "dialog",
    defaultBindings: ["Ctrl+K"],
    allowInInput: true,
    hideFromPalette: true,
    isEnabled: () => commandPaletteStore.getState().open,
    run: () => commandPaletteStore.getState().setOpen(false),
  },
];

const PaletteDialog = idlePart(
  () => import("./palette-dialog").then((module) => module.PaletteDialog),
  () => useStore(commandPaletteStore, (state) => state.open),
);

export function CommandPalette() {
  useShortcutActions(paletteActions);
  return <PaletteDialog />;
}
