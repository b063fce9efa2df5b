// The product build: the page shell plus hashed modules under /assets/, embedded into the
// program at build time. The page may not fetch (its policy has `connect-src 'none'`), so the
// module-preload fall-back, which fetches, stays out; no source maps are written.
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vite";

import { buildDefines } from "./build-defines.js";
import { licenseList } from "./license-list-plugin.js";

export default defineConfig({
  base: "/",
  plugins: [react(), tailwindcss(), licenseList()],
  define: buildDefines(),
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsDir: "assets",
    sourcemap: false,
    modulePreload: { polyfill: false },
  },
});
