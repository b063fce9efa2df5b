// The window's layout mode (the full window or one of the compact players).
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";
import type { LayoutMode, LayoutStateDto } from "./wire-app";

export const layoutApi = {
  setLayoutMode: (mode: LayoutMode) => callCommand<LayoutStateDto>(core.setLayoutMode(mode)),
  getLayoutState: () => callCommand<LayoutStateDto>(core.getLayoutState()),
};
