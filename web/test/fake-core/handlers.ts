// The commands the fake core answers from its state without a scenario's help. Anything else is
// "Command X not found", as the shell answers a granted command that has no body.
import { labelHandlers } from "./labels";
import { libraryRootHandlers } from "./library-roots";
import type { FakeState } from "./records";
import { trackLibraryHandlers } from "./track-library";
import { metadataOverrideHandlers } from "./metadata-overrides";
import { trackDetailsHandlers } from "./track-details";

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
  favorites_counts: (s) => s.favoriteCounts,
  set_volume: (s, args) => {
    s.engineState.volume = Number(args.volume);
    return null;
  },
  seek_to: (s, args) => {
    s.engineState.positionMs = Number(args.positionMs);
    return null;
  },
  // The whole group replaced, and every group given back, as the core answers.
  update_settings: (s, args) => {
    const update = args.update as { group: string; value: unknown };
    s.settings = { ...s.settings, [update.group]: update.value };
    return s.settings;
  },
  window_is_maximized: (s) => s.windowMaximized,
  window_toggle_maximize: (s) => {
    s.windowMaximized = !s.windowMaximized;
    return s.windowMaximized;
  },
  window_minimize: () => null,
  window_close: () => null,
  window_start_drag: () => null,
  ...trackLibraryHandlers,
  ...trackDetailsHandlers,
  ...metadataOverrideHandlers,
  ...labelHandlers,
  ...libraryRootHandlers,
};
