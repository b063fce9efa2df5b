// The gallery's entry: one row per path, each a small page of the front end's parts.
import "../../i18n/translator";

import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

import "./gallery.css";
import { install } from "../fake-core/install";
import { rows } from "./rows";

// Looked at by hand on the dev server, the gallery brings its own fake core; the page tests
// install theirs before any script of the page runs.
if (import.meta.env.DEV && !("__ZUNO_IPC__" in window)) install({ settings: null });

function Gallery() {
  // The routes row owns every path under /routes.
  const path = window.location.pathname.startsWith("/routes") ? "/routes" : window.location.pathname;
  const row = rows[path];
  if (row) return row();
  return (
    <ul data-zuno="select-list">
      {Object.keys(rows).map((path) => (
        <li key={path} data-zuno="select-option">
          <a href={path}>{path}</a>
        </li>
      ))}
    </ul>
  );
}

const mount = document.getElementById("root");
if (mount) {
  createRoot(mount).render(
    <StrictMode>
      <Gallery />
    </StrictMode>,
  );
}
