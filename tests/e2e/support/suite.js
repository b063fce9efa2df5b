// The frame every end-to-end file shares: a profile of its own, the driver (started before the
// file's own hooks), the program's run and its page, the log check after every test, and the
// clean-up at the end: the program abandoned if still running, the driver stopped, the profile
// removed.
import { afterAll, afterEach, beforeAll } from "vitest";

import { startDriver } from "./driver.js";
import { checkInterfaceLog } from "./log-check.js";
import { abandonProgram } from "./program.js";
import { makeProfile, requireServices } from "./profile.js";

/**
 * @param {string} name  the profile's name
 */
export function programSuite(name) {
  const suite = {
    profile: makeProfile(name),
    log: { seen: 0, expected: /** @type {RegExp[]} */ ([]), waiting: new Set() },
    /** @type {Awaited<ReturnType<typeof startDriver>> | undefined} */
    driver: undefined,
    /** @type {Awaited<ReturnType<typeof import("./program.js").startProgram>> | undefined} */
    run: undefined,
    /** The session of the running program's page. */
    page() {
      if (!suite.run) throw new Error("the program did not start");
      return suite.run.client;
    },
    /** The started driver. */
    started() {
      if (!suite.driver) throw new Error("the driver did not start");
      return suite.driver;
    },
  };
  beforeAll(async () => {
    requireServices();
    suite.driver = await startDriver(suite.profile.env);
  });
  afterEach(() => {
    const failures = checkInterfaceLog(suite.profile.logs, suite.log);
    if (failures.length > 0) throw new Error(failures.join("\n"));
  });
  afterAll(async () => {
    await abandonProgram(suite.run);
    await suite.driver?.stop();
    await suite.profile.remove();
  });
  return suite;
}
