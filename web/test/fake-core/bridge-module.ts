// The bridge module as Vitest tests see it: every call goes to the fake core the test made with
// `newFakeCore`. A test may hold the confirmations of `listen`, as a slow bridge would.
//   vi.mock("./bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);
import { FakeCore, type EventMessage, type Scheduler } from "./fake-core";
import type { FakeState } from "./records";

let core: FakeCore | undefined;
let holdingListens = false;
const heldListens: (() => void)[] = [];

export function newFakeCore(state?: FakeState, scheduler?: Scheduler): FakeCore {
  core = new FakeCore(state, scheduler);
  holdingListens = false;
  heldListens.length = 0;
  return core;
}

function current(): FakeCore {
  if (!core) throw new Error("No fake core: call newFakeCore first");
  return core;
}

/** Keeps `listen` from confirming until `confirmListens`; the listener is attached meanwhile. */
export function holdListens(): void {
  holdingListens = true;
}

export function confirmListens(): void {
  holdingListens = false;
  for (const confirm of heldListens.splice(0)) confirm();
}

export const bridgeModule = {
  invoke: (command: string, args: Record<string, unknown> = {}) => current().bridge.invoke(command, args),
  listen: (event: string, handler: (message: EventMessage) => void): Promise<() => void> => {
    const stop = current().bridge.listen(event, handler);
    if (!holdingListens) return Promise.resolve(stop);
    return new Promise((resolve) => heldListens.push(() => resolve(stop)));
  },
  unlisten: (event: string, handler: (message: EventMessage) => void) => current().bridge.unlisten(event, handler),
};
