// Page tests in Debian's Chromium (never a browser Playwright downloads): the product build and
// the gallery, served on loopback under the program's policy, against the fake core. They run in
// its headless shell: the same engine as the full browser, without the browser window and its
// machinery that the full browser starts for every test's page.
import { defineConfig } from "@playwright/test";
import { availableParallelism } from "node:os";

export default defineConfig({
  testDir: "test/browser",
  testMatch: "**/*.page.ts",
  // One worker per core for a run of the whole suite; CTest runs each folder with its own count.
  workers: availableParallelism(),
  fullyParallel: true,
  forbidOnly: true,
  retries: 0,
  // CTest runs these beside the whole suite, where a page can wait its turn for a core for
  // seconds: the limits guard against a page that never gets there, not against a slow one.
  timeout: 60_000,
  expect: { timeout: 10_000 },
  reporter: [["list"]],
  outputDir: "test-results",
  use: {
    browserName: "chromium",
    launchOptions: {
      executablePath: "/usr/bin/chromium-headless-shell",
      args: ["--disable-gpu", "--disable-quic"],
    },
    locale: "en-US",
    timezoneId: "UTC",
    trace: "off",
    screenshot: "off",
    video: "off",
  },
});
