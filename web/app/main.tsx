// The page's entry module. After the start mark, its first import, the shared module, sets the
// language, starts the player's subscriptions and reads and makes the cache and stores; then the
// global listeners, the root, and the splash's dismissal. The root's first render is drawn in the
// entry's own task, so that its commit, after which the page tells the core it is up and the core
// shows the window (over the splash), comes before the first reads' answers are drawn rather than
// with them.
import "./script-start-mark";
import "./shared";

import { StrictMode } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";

import "../styles.css";
import { installGlobalErrorHandlers } from "../ipc/global-error-handlers";
import { App } from "./app";
import { dismissSplash } from "./splash";
import { markStart } from "./start-marks";

markStart("modules-run");
installGlobalErrorHandlers();

const mount = document.getElementById("root");
if (mount) {
  const root = createRoot(mount);
  flushSync(() =>
    root.render(
      <StrictMode>
        <App />
      </StrictMode>,
    ),
  );
}
dismissSplash();
