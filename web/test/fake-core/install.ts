// The page-side entry of the fake core, bundled and given to the browser as an init script that
// runs before any script of the page: the bridge first, then the prototype freeze (the shell's
// order); the bootstrap script follows as an init script of its own. `window.__ZUNO_FAKE__` is
// the tests' handle on it.
import type { Settings } from "../../ipc/generated/wire-types";
import {
  rawKeyTexts,
  unknownHooks,
  watchPolicyViolations,
  type AfterTestViolations,
} from "./after-test-checks";
import { FakeCore, defineBridge, type Scheduler } from "./fake-core";
import { libraryFoldersFor } from "./library-roots";
import { defaultFakeState } from "./records";

// A task of its own that a test's fake clock (which replaces the timers) leaves alone.
function messageTask(): Scheduler {
  const channel = new MessageChannel();
  const queue: (() => void)[] = [];
  channel.port1.onmessage = () => queue.shift()?.();
  return (run) => {
    queue.push(run);
    channel.port2.postMessage(null);
  };
}

export interface InstallOptions {
  /** The settings `get_settings` answers with. */
  settings: Settings | null;
  /** Start as a first run: no library folder and no folders yet. */
  firstRun?: boolean;
}

export function install(options: InstallOptions): void {
  const state = { ...defaultFakeState(), settings: options.settings };
  if (options.firstRun) Object.assign(state, { libraryPath: null, libraryFolders: libraryFoldersFor(null) });
  const fake = new FakeCore(state, messageTask());
  const policyViolations = watchPolicyViolations(document);
  defineBridge(window, fake.bridge);
  Object.defineProperty(window, "__ZUNO_FAKE__", {
    value: Object.freeze({
      core: fake,
      violations: (): AfterTestViolations => ({
        unknownHooks: unknownHooks(document),
        rawKeys: document.body ? rawKeyTexts(document.body) : [],
        policyViolations: [...policyViolations],
        unexpectedCommands: [...fake.unexpected],
      }),
    }),
  });
  Object.freeze(Object.prototype);
}
