// The core's commands that the now-playing view and its background call directly. Failures
// reject, so that each caller can roll back and show them.
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";

export const nowPlayingApi = {
  setFullscreen: (enabled: boolean) => callCommand(core.setFullscreen(enabled)),
  /** The new background's id, or null when the user cancelled the picture dialog. */
  selectCustomBackground: () => callCommand(core.selectCustomBackground()),
};
