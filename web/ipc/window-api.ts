// The window buttons' commands. Their failures are ignored: a button that cannot act leaves
// the window, and what the page last read of it, as they were.
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";

const ignored = () => undefined;

export const windowApi = {
  minimize: () => callCommand(core.windowMinimize()).catch(ignored),
  /** Whether the window is maximized afterwards; undefined when the command failed. */
  toggleMaximize: () => callCommand(core.windowToggleMaximize()).catch(ignored),
  /** Undefined when the command failed. */
  isMaximized: () => callCommand(core.windowIsMaximized()).catch(ignored),
  close: () => callCommand(core.windowClose()).catch(ignored),
  /** Sent on the press itself, while the button is still down. */
  startDrag: () => callCommand(core.windowStartDrag()).catch(ignored),
};
