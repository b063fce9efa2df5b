// Pure rules run in Node, beside their modules; browser pages run under Playwright instead.
import { defineConfig } from "vitest/config";

import { buildDefines } from "./build-defines.js";

export default defineConfig({
  define: buildDefines(),
  test: {
    environment: "node",
    // Page tests are *.page.ts and run under Playwright.
    include: ["**/*.test.{ts,tsx}"],
    exclude: ["node_modules/**", "dist/**", "test/.build/**"],
    setupFiles: ["test/vitest-setup.ts"],
    pool: "threads",
    maxWorkers: 2,
  },
});
