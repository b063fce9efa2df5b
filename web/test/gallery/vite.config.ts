// The gallery: test-only pages of the front end's parts, run in a browser against the fake
// core. Never part of the product. Its dev server (loopback, port 1420) is for looking at rows
// by hand; the page tests use its build.
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vite";

import { buildDefines } from "../../build-defines.js";
import { licenseList } from "../../license-list-plugin.js";

const web = fileURLToPath(new URL("../..", import.meta.url));

export default defineConfig({
  root: fileURLToPath(new URL(".", import.meta.url)),
  base: "/",
  plugins: [react(), tailwindcss(), licenseList()],
  define: buildDefines(),
  server: { host: "127.0.0.1", port: 1420, strictPort: true, fs: { allow: [web] } },
  build: {
    outDir: fileURLToPath(new URL("../.build/gallery", import.meta.url)),
    emptyOutDir: true,
    sourcemap: false,
    modulePreload: { polyfill: false },
  },
});
