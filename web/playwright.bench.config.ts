// Timed page runs (bench/bench_web_player_bar.sh), kept out of the page tests: one worker, so
// nothing else shares the machine's cores with the page being measured, in the full browser,
// whose frames the measures have always been taken in.
import { defineConfig } from "@playwright/test";

import base from "./playwright.config";

export default defineConfig({
  ...base,
  testDir: "test/bench",
  testMatch: "**/*.bench.ts",
  workers: 1,
  fullyParallel: false,
  timeout: 120_000,
  use: { ...base.use, launchOptions: { ...base.use?.launchOptions, executablePath: "/usr/bin/chromium" } },
});
