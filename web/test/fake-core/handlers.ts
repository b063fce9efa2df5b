// The commands the fake core answers from its state without a scenario's help. Anything else is
// "Command X not found", as the shell answers a granted command that has no body.
import type { FakeState } from "./records";

export type CommandHandler = (state: FakeState, args: Record<string, unknown>) => unknown;

export const defaultHandlers: Readonly<Record<string, CommandHandler>> = {
  app_ready: () => null,
  log_ui_message: () => null,
  get_app_info: (s) => s.appInfo,
  get_settings: (s) => s.settings,
  get_audio_state: (s) => s.engineState,
  list_output_devices: (s) => s.devices,
  get_queue_state: (s) => s.queueState,
  get_timers_state: (s) => s.timersState,
  get_library_path: (s) => s.libraryPath,
  get_layout_state: (s) => s.layoutState,
  take_restore_notice: (s) => {
    const count = s.restoreNotice;
    s.restoreNotice = 0;
    return count;
  },
  crash_report_get: () => null,
};
