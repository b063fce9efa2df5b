// Builds what the page tests serve and inject, into test/.build: the gallery, and the fake core
// as one classic script (global `ZunoFakeCore`) for the browser's init scripts.
import { fileURLToPath } from "node:url";
import { build } from "vite";

const here = (/** @type {string} */ path) => fileURLToPath(new URL(path, import.meta.url));

await build({ configFile: here("gallery/vite.config.ts"), logLevel: "warn" });
await build({
  configFile: false,
  logLevel: "warn",
  build: {
    outDir: here(".build/fake-core"),
    emptyOutDir: true,
    sourcemap: false,
    minify: false,
    lib: {
      entry: here("fake-core/install.ts"),
      formats: ["iife"],
      name: "ZunoFakeCore",
      fileName: () => "fake-core.js",
    },
  },
});
