// The playback and navigation actions every layout has: play and pause, next and previous,
// seeking 5 s from the position shown now, volume steps, mute with one remembered volume per
// page, shuffle and repeat, the navigation actions of the full window, and the compact layout
// actions: they live here, not in the shell, because the shell is not mounted in a compact
// layout and Ctrl+Shift+M must still bring the full window back.
import { isCompactLayout, layoutModeStore, nextCompactLayout, type LayoutModeStore } from "../ipc/layout-mode-store";
import { extrapolatedPosition } from "../ipc/playback-position";
import { playerStore, type PlayerStore } from "../ipc/player-store";
import type { ShortcutAction } from "./shortcut-registry";

export const seekStepMs = 5000;
export const volumeStep = 0.05;

/** The position a seek key goes to: `delta` from `position`, never below 0 nor past a known duration. */
export function seekTarget(positionMs: number, deltaMs: number, durationMs: number): number {
  const target = Math.max(0, positionMs + deltaMs);
  return durationMs > 0 ? Math.min(target, durationMs) : target;
}

/** The volume a step gives, kept within 0 to 1 (and free of the sum's floating-point dust). */
export function steppedVolume(volume: number, delta: number): number {
  return Math.min(1, Math.max(0, Math.round((volume + delta) * 10_000) / 10_000));
}

/** Mute and restore with one remembered volume, 1 at first. */
export function createMuteMemory() {
  let remembered = 1;
  return {
    /** The volume the mute key sets from `volume`. */
    next(volume: number): number {
      if (volume > 0) {
        remembered = volume;
        return 0;
      }
      return remembered > 0 ? remembered : 1;
    },
  };
}

export type MuteMemory = ReturnType<typeof createMuteMemory>;

/** The page's one mute memory (the player bar's volume control keeps its own). */
export const pageMuteMemory = createMuteMemory();

export interface CoreShortcutDeps {
  player?: PlayerStore;
  mute?: MuteMemory;
  layout?: LayoutModeStore;
  navigate: (path: string) => void;
  now?: () => number;
}

const label = (name: string) => `components.shortcuts.actions.${name}`;

export function coreShortcuts({ player = playerStore, mute = pageMuteMemory, layout = layoutModeStore, navigate, now = () => performance.now() }: CoreShortcutDeps): ShortcutAction[] {
  const hasTrack = () => player.getState().currentTrackId !== null;
  const fullWindow = () => !isCompactLayout(layout.getState().layout);
  const seek = (delta: number) => () => {
    const state = player.getState();
    return state.seek(seekTarget(extrapolatedPosition(state, now()), delta, state.durationMs));
  };
  const volume = (delta: number) => () => {
    const state = player.getState();
    return state.setVolume(steppedVolume(state.volume, delta));
  };
  const playback = (id: string, name: string, bindings: string[], run: () => void | Promise<unknown>, extra: Partial<ShortcutAction> = {}): ShortcutAction => ({
    id,
    label: label(name),
    group: "playback",
    scope: "app",
    defaultBindings: bindings,
    run,
    ...extra,
  });
  const go = (id: string, name: string, bindings: string[], path: string, extra: Partial<ShortcutAction> = {}): ShortcutAction => ({
    id,
    label: label(name),
    group: "navigation",
    scope: "app",
    defaultBindings: bindings,
    isEnabled: fullWindow,
    run: () => navigate(path),
    ...extra,
  });
  return [
    playback("playback.toggle", "playback_toggle", ["Space"], () => player.getState().togglePlay()),
    playback("playback.next", "playback_next", ["Ctrl+ArrowRight"], () => player.getState().playNext(), { isEnabled: hasTrack }),
    playback("playback.previous", "playback_previous", ["Ctrl+ArrowLeft"], () => player.getState().playPrevious(), { isEnabled: hasTrack }),
    playback("playback.seek_forward", "playback_seek_forward", ["Shift+ArrowRight"], seek(seekStepMs), { isEnabled: hasTrack, allowRepeat: true }),
    playback("playback.seek_back", "playback_seek_back", ["Shift+ArrowLeft"], seek(-seekStepMs), { isEnabled: hasTrack, allowRepeat: true }),
    playback("playback.volume_up", "playback_volume_up", ["Ctrl+ArrowUp"], volume(volumeStep), { allowRepeat: true }),
    playback("playback.volume_down", "playback_volume_down", ["Ctrl+ArrowDown"], volume(-volumeStep), { allowRepeat: true }),
    playback("playback.mute", "playback_mute", ["M"], () => {
      const state = player.getState();
      return state.setVolume(mute.next(state.volume));
    }),
    // A failure shows the store's shuffle warning.
    playback("playback.shuffle", "playback_shuffle", ["S"], () => player.getState().toggleShuffle()),
    playback("playback.repeat", "playback_repeat", ["R"], () => player.getState().toggleRepeat()),
    go("navigation.home", "go_home", [], "/home"),
    go("navigation.tracks", "go_tracks", [], "/tracks"),
    go("navigation.settings", "go_settings", ["Ctrl+,"], "/settings", { allowInInput: true }),
    {
      id: "window.compact_toggle",
      label: label("window_compact_toggle"),
      group: "view",
      scope: "app",
      defaultBindings: ["Ctrl+Shift+M"],
      allowInInput: true,
      run: () => layout.getState().toggleCompact(),
    },
    {
      id: "window.compact_next_layout",
      label: label("window_compact_next_layout"),
      group: "view",
      scope: "app",
      defaultBindings: [],
      allowInInput: true,
      isEnabled: () => !fullWindow(),
      run: () => {
        const state = layout.getState();
        return state.setLayout(nextCompactLayout(state.layout));
      },
    },
  ];
}
