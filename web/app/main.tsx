// The page's entry module: sets up the translator (language and `lang` before the first render),
// then mounts the root into `#root`.
import "../i18n/translator";

import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

import "../styles.css";
import { App } from "./app";

const mount = document.getElementById("root");
if (mount) {
  createRoot(mount).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
