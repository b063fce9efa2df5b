// The window buttons' commands. Their failures are ignored: a button that cannot act leaves
// the window, and what the page last read of it, as they were.
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";

const ignored = () => undefined;

export const windowApi = {
  minimize: () => callCommand<void>(core.windowMinimize()).catch(ignored),
  /** Whether the window is maximized afterwards; undefined when the command failed. */
  toggleMaximize: () => callCommand<boolean>(core.windowToggleMaximize()).catch(ignored),
  /** Undefined when the command failed. */
  isMaximized: () => callCommand<boolean>(core.windowIsMaximized()).catch(ignored),
  close: () => callCommand<void>(core.windowClose()).catch(ignored),
  /** Sent on the press itself, while the button is still down. */
  startDrag: () => callCommand<void>(core.windowStartDrag()).catch(ignored),
};
