// The stop-after-current flag and the sleep timer.
import { appEvents, subscribeEvent } from "./app-events";
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";
import type { SleepTimerSpec, TimersState } from "./wire-types";

export const timersApi = {
  getTimersState: () => callCommand<TimersState>(core.getTimersState()),
  setStopAfterCurrent: (enabled: boolean) => callCommand<void>(core.setStopAfterCurrent(enabled)),
  setSleepTimer: (timer: SleepTimerSpec | null) => callCommand<void>(core.setSleepTimer(timer)),
  onChanged: (handler: (state: TimersState) => void) => subscribeEvent(appEvents.timersChanged, handler),
};
