// Tells the core once per page load, after the first commit, that the interface is up (the core
// then shows the window). The module flag keeps React's development double effects to one call.
// Reads that can wait until the window is up wait for `coreToldReady`.
import { useEffect } from "react";

import { commandBindings } from "../ipc/generated/command-bindings";
import { markStart } from "./start-marks";

let reported = false;
let told: () => void = () => {};
/** Settles once the core has answered the report (or it failed): the window is shown by then. */
export const coreToldReady = new Promise<void>((resolve) => {
  told = resolve;
});

export function AppReadyReporter() {
  useEffect(() => {
    if (reported) return;
    reported = true;
    markStart("app-ready");
    const answered = () => {
      markStart("app-ready-answered");
      told();
    };
    try {
      commandBindings.appReady().then(answered, answered);
    } catch {
      // No bridge: nothing to tell.
      told();
    }
  }, []);
  return null;
}
