// The strip along the bottom of the full window: what plays (cover, title, like), the
// transport with its seek bar, and the timer, device and volume controls. Every action goes
// through the player store; the bar shows only once the playing track has a row. A track change
// draws again only what shows the track: the transport and the controls beside it follow their
// own fields.
import { Pause, Play, Repeat, Repeat1, Shuffle, SkipBack, SkipForward } from "lucide-react";
import { memo, useMemo } from "react";
import { useStore } from "zustand";
import { useShallow } from "zustand/react/shallow";

import { useTranslator } from "../i18n/translate";
import { nowPlayingOverlayStore } from "../now-playing/now-playing-overlay-store";
import { playerStore } from "../ipc/player-store";
import { useSettingsGroupValue } from "../ipc/settings-query";
import { LikeButton } from "../library/like-button";
import { useTrackMutations } from "../library/track-mutations";
import { useTrackRow } from "../library/track-queries";
import { useShortcutActions } from "../shortcuts/use-shortcut-actions";
import { cn } from "../ui/cn";
import { Cover } from "../ui/cover";
import { IconButton } from "../ui/icon-button";
import { OutputDevicePicker } from "./output-device-picker";
import { playerBarActions } from "./player-bar-actions";
import { PlayerBarSpectrum } from "./player-bar-spectrum";
import { ConnectedSeekBar } from "./seek-bar";
import { SleepTimerButton } from "./sleep-timer-button";
import { VolumeControl } from "./volume-control";
import type { RepeatMode } from "../ipc/generated/wire-types";

export type PlayerBarLayout = "classic" | "minimal" | "centered";

export const playerBarLayout = (value: unknown): PlayerBarLayout => (value === "minimal" || value === "centered" ? value : "classic");

const repeatModeKey: Record<RepeatMode, string> = { none: "repeat_mode_none", all: "repeat_mode_all", one: "repeat_mode_one" };

const Transport = memo(function Transport({ layout, covered }: { layout: PlayerBarLayout; covered: boolean }) {
  const t = useTranslator("components.player_bar");
  const { status, isShuffled, repeatMode } = useStore(playerStore, useShallow((s) => ({ status: s.status, isShuffled: s.isShuffled, repeatMode: s.repeatMode })));
  const player = playerStore.getState();
  const full = layout !== "minimal";
  const playing = status === "playing";
  return (
    <div className="flex min-w-0 flex-1 flex-col items-center justify-center gap-1">
      <div className="flex items-center gap-1">
        {full && (
          <IconButton size="sm" label={t("shuffle_button_title")} aria-pressed={isShuffled} className={cn(isShuffled && "text-primary")} onClick={() => void player.toggleShuffle()}>
            <Shuffle aria-hidden />
          </IconButton>
        )}
        <IconButton size="sm" label={t("previous_button_title")} onClick={() => void player.playPrevious()}>
          <SkipBack aria-hidden />
        </IconButton>
        <IconButton
          size="md"
          variant="default"
          className="rounded-full"
          label={playing ? t("pause_button_title") : t("play_button_title")}
          onClick={() => void player.togglePlay()}
        >
          {playing ? <Pause aria-hidden /> : <Play aria-hidden />}
        </IconButton>
        <IconButton size="sm" label={t("next_button_title")} onClick={() => void player.playNext()}>
          <SkipForward aria-hidden />
        </IconButton>
        {full && (
          <IconButton
            size="sm"
            label={t("repeat_title", { mode: t(repeatModeKey[repeatMode]) })}
            aria-pressed={repeatMode !== "none"}
            className={cn(repeatMode !== "none" && "text-primary")}
            onClick={() => void player.toggleRepeat()}
          >
            {repeatMode === "one" ? <Repeat1 aria-hidden /> : <Repeat aria-hidden />}
          </IconButton>
        )}
      </div>
      <ConnectedSeekBar className="max-w-xl" covered={covered} />
    </div>
  );
});

const setVolume = (next: number) => void playerStore.getState().setVolume(next);

/** The spectrum, the timer, the device and the volume: none of them shows the track. */
const BarControls = memo(function BarControls({ full, centered }: { full: boolean; centered: boolean }) {
  const volume = useStore(playerStore, (s) => s.volume);
  return (
    <div className={cn("flex items-center justify-end gap-1", !centered && "shrink-0")}>
      {full && <PlayerBarSpectrum />}
      <SleepTimerButton />
      <OutputDevicePicker />
      <VolumeControl volume={volume} onChange={setVolume} />
    </div>
  );
});

export function PlayerBar() {
  const t = useTranslator("components.player_bar");
  const tc = useTranslator();
  const currentTrackId = useStore(playerStore, (s) => s.currentTrackId);
  // Under the now-playing view the seek bar stops drawing the running position (each change
  // would make the web view paint the view over it again); a screen reader still hears it.
  const covered = useStore(nowPlayingOverlayStore, (s) => s.open);
  const layout = playerBarLayout(useSettingsGroupValue("layout")?.playerBar);
  const showRatings = useSettingsGroupValue("appearance")?.showRatings ?? false;
  const { row, isPlaceholder } = useTrackRow(currentTrackId);
  const mutations = useTrackMutations();
  const shown = row && !isPlaceholder ? row : null;
  useShortcutActions(useMemo(() => playerBarActions({ track: shown, showRatings, mutations }), [shown, showRatings, mutations]));

  if (currentTrackId === null || !row) return null;
  const full = layout !== "minimal";
  const title = row.title || tc("components.track_info_panel.unknown_title");
  const openLabel = t("open_now_playing", { title });
  return (
    <div
      data-zuno="player-bar"
      data-layout={layout}
      className={cn(
        "border-t border-border bg-player px-3 text-player-foreground",
        full ? "h-20" : "h-14",
        layout === "centered" ? "grid grid-cols-[1fr_2fr_1fr] items-center gap-3" : "flex items-center gap-3",
      )}
    >
      <div className={cn("flex min-w-0 items-center gap-2", layout !== "centered" && "w-64 shrink-0")}>
        <button
          type="button"
          data-zuno-part="open-now-playing"
          aria-label={openLabel}
          title={openLabel}
          aria-keyshortcuts="Control+Shift+N"
          onClick={() => nowPlayingOverlayStore.getState().show()}
          className="flex min-w-0 items-center gap-2 rounded-md text-start focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none"
        >
          <Cover hash={row.coverHash} name={row.album || row.title} size={full ? "md" : "sm"} />
          <div className="min-w-0">
            <div data-zuno-part="title" className="truncate text-sm font-medium">
              {title}
            </div>
            {full && <div className="truncate text-xs text-muted-foreground">{t("playing_now_label")}</div>}
          </div>
        </button>
        {full && <LikeButton track={row} className={cn(isPlaceholder && "pointer-events-none")} />}
      </div>
      <Transport layout={layout} covered={covered} />
      <BarControls full={full} centered={layout === "centered"} />
    </div>
  );
}
