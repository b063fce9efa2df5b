// Pure rules run in Node, beside their modules; browser pages run under Playwright instead.
import { defineConfig } from "vitest/config";

import { buildDefines } from "./build-defines.js";
import { licenseList } from "./license-list-plugin.js";

// Page tests are *.page.ts and run under Playwright.
const testFiles = ["**/*.test.{ts,tsx}"];
const notTests = ["node_modules/**", "dist/**", "test/.build/**"];
const lintRulesTest = "test/lint-rules.test.ts";
// Rules of local time run once in each of these zones, in a process of their own: a worker
// thread cannot change its zone.
const zonedTests = "**/*.zoned.test.ts";
const zones = ["America/Sao_Paulo", "Europe/Berlin", "Pacific/Auckland"];

export default defineConfig({
  define: buildDefines(),
  // The page's licence module resolves (to an empty list outside a build).
  plugins: [licenseList()],
  test: {
    environment: "node",
    setupFiles: ["test/vitest-setup.ts"],
    maxWorkers: 2,
    projects: [
      {
        // Each file in a fresh VM context of a reused worker: as isolated as a fresh worker per
        // file, without starting one for every file.
        extends: true,
        test: { name: "rules", include: testFiles, exclude: [...notTests, lintRulesTest, zonedTests], pool: "vmThreads" },
      },
      ...zones.map((zone) => ({
        extends: true as const,
        test: { name: `zoned ${zone}`, include: [zonedTests], exclude: notTests, pool: "forks" as const, env: { TZ: zone } },
      })),
      {
        // ESLint's dependencies require an ES module, which the VM contexts cannot load.
        extends: true,
        test: { name: "lint-rules", include: [lintRulesTest], exclude: notTests, pool: "threads" },
      },
    ],
  },
});
