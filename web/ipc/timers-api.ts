// The stop-after-current flag and the sleep timer.
import { appEvents, subscribeEvent } from "./app-events";
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";
import type { SleepTimerSpec, TimersState } from "./generated/wire-types";

export const timersApi = {
  getTimersState: () => callCommand(core.getTimersState()),
  setStopAfterCurrent: (enabled: boolean) => callCommand(core.setStopAfterCurrent(enabled)),
  setSleepTimer: (timer: SleepTimerSpec | null) => callCommand(core.setSleepTimer(timer)),
  onChanged: (handler: (state: TimersState) => void) => subscribeEvent(appEvents.timersChanged, handler),
};
