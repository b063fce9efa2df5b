// The window's layout mode (the full window or one of the compact players).
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";
import type { LayoutMode } from "./generated/wire-types";

export const layoutApi = {
  setLayoutMode: (mode: LayoutMode) => callCommand(core.setLayoutMode(mode)),
  getLayoutState: () => callCommand(core.getLayoutState()),
};
