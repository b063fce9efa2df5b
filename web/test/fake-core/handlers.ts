// The commands the fake core answers from its state without a scenario's help. Anything else is
// "Command X not found", as the shell answers a granted command that has no body.
import { backupHandlers } from "./backups";
import { catalogueHandlers } from "./catalogue";
import { commandError } from "./command-error";
import { labelHandlers } from "./labels";
import { libraryRootHandlers } from "./library-roots";
import { playlistHandlers } from "./playlists";
import type { CommandName, CommandWire } from "../../ipc/generated/command-bindings";
import type { FakeState } from "./records";
import { trackLibraryHandlers } from "./track-library";
import { metadataOverrideHandlers } from "./metadata-overrides";
import { trackDetailsHandlers } from "./track-details";
import { timeMachineHandlers } from "./time-machine";
import { historyHandlers } from "./history";
import { libraryHealthHandlers } from "./library-health";
import { queueHandlers } from "./queue";
import { folderTreeHandlers } from "./folder-tree";
import { lyricsHandlers } from "./lyrics";
import { checkOnlineUpdate, onlineAccessHandlers } from "./online-access";
import { onlineInfoHandlers } from "./online-info";
import { onlineMatchHandlers } from "./online-matches";
import { checkSettingsGroup, playbackAudioHandlers } from "./playback-audio";
import { themeHandlers } from "./themes";

/** A handler of `command`: it reads the argument object the core reads and answers what the core writes. */
export type CommandHandler<N extends CommandName = CommandName> = (state: FakeState, args: CommandWire[N]["args"]) => CommandWire[N]["answer"];

/** Handlers by command name, each typed by its command's generated binding. */
export type CommandHandlers = { readonly [N in CommandName]?: CommandHandler<N> };

/**
 * A handler of some command, its types erased: the fake core's own table keeps these. Written as
 * a method's type so that every typed handler is one (method parameters are compared both ways).
 */
export type AnyCommandHandler = { handle(state: FakeState, args: Record<string, unknown>): unknown }["handle"];

export const defaultHandlers: CommandHandlers = {
  app_ready: () => null,
  log_ui_message: () => null,
  get_app_info: (s) => s.appInfo,
  get_settings: (s) => {
    if (s.settings === null) throw commandError("IPC_INTERNAL", "the scenario gave no settings");
    return s.settings;
  },
  get_audio_state: (s) => s.engineState,
  list_output_devices: (s) => s.devices,
  get_queue_state: (s) => s.queueState,
  get_timers_state: (s) => s.timersState,
  get_library_path: (s) => s.libraryPath,
  get_layout_state: (s) => s.layoutState,
  // The core answers the mode it took and the compact layout it remembers.
  set_layout_mode: (s, { mode }) => {
    s.layoutState = { mode, lastMini: mode === "full" ? s.layoutState.lastMini : mode };
    return s.layoutState;
  },
  take_restore_notice: (s) => {
    const count = s.restoreNotice;
    s.restoreNotice = 0;
    return count;
  },
  crash_report_get: () => null,
  favorites_counts: (s) => s.favoriteCounts,
  set_volume: (s, args) => {
    s.engineState.volume = args.volume;
    return null;
  },
  // Ids as the core gives them; frames are the test's to send (`frames`).
  analysis_subscribe: (s) => {
    const id = s.analysis.nextId++;
    s.analysis.open.push(id);
    return id;
  },
  analysis_unsubscribe: (s, { id }) => {
    s.analysis.open = s.analysis.open.filter((open) => open !== id);
    return null;
  },
  seek_to: (s, args) => {
    s.engineState.positionMs = args.positionMs;
    return null;
  },
  // The whole group replaced, and every group given back, as the core answers.
  update_settings: (s, { update }) => {
    if (s.settings === null) throw commandError("IPC_INTERNAL", "no settings loaded");
    checkSettingsGroup(update.group, update.value);
    if (update.group === "online") checkOnlineUpdate(s, update.value);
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
  ...catalogueHandlers,
  ...trackDetailsHandlers,
  ...metadataOverrideHandlers,
  ...labelHandlers,
  ...libraryRootHandlers,
  ...playlistHandlers,
  ...timeMachineHandlers,
  ...historyHandlers,
  ...libraryHealthHandlers,
  ...queueHandlers,
  ...folderTreeHandlers,
  ...lyricsHandlers,
  ...onlineInfoHandlers,
  ...onlineAccessHandlers,
  ...onlineMatchHandlers,
  ...playbackAudioHandlers,
  ...backupHandlers,
  ...themeHandlers,
};
