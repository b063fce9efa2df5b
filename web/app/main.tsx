// The page's entry module. After the start mark, its first import, the shared module, sets the
// language, starts the player's subscriptions and reads and makes the cache and stores; then the
// global listeners, the font stacks, the root, and the splash's dismissal.
import "./script-start-mark";
import "./shared";

import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

import "../styles.css";
import { missingFonts } from "../ipc/bootstrap-seeds";
import { installGlobalErrorHandlers } from "../ipc/global-error-handlers";
import { setHeldFontStacks } from "../theming/held-font-stacks";
import { App } from "./app";
import { dismissSplash } from "./splash";
import { markStart } from "./start-marks";

markStart("modules-run");
installGlobalErrorHandlers();
// Before the root's first layout, which would look every missing family up again for each style.
setHeldFontStacks(document, missingFonts);

const mount = document.getElementById("root");
if (mount) {
  createRoot(mount).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
dismissSplash();
