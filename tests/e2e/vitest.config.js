// The end-to-end files: each starts its own driver and program, so they run one at a time
// (CTest runs one file per test), in Node, with the waits a real program needs.
import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    environment: "node",
    include: ["*.e2e.test.js"],
    globalSetup: ["support/versions.js"],
    fileParallelism: false,
    pool: "forks",
    testTimeout: 60_000,
    hookTimeout: 60_000,
    sequence: { shuffle: false },
    reporters: ["verbose"],
  },
});
