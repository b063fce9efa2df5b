// Tells the core once per page load, after the first commit, that the interface is up (the core
// then shows the window). The module flag keeps React's development double effects to one call.
import { useEffect } from "react";

import { commandBindings } from "../ipc/generated/command-bindings";

let reported = false;

export function AppReadyReporter() {
  useEffect(() => {
    if (reported) return;
    reported = true;
    try {
      commandBindings.appReady().catch(() => {});
    } catch {
      // No bridge: nothing to tell.
    }
  }, []);
  return null;
}
