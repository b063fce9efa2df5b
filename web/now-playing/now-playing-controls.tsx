// The now-playing view's controls bar: the seek bar, then like and "Open the queue", the
// transport (shuffle and repeat always present) and the volume. Every action goes through the
// player store, as the player bar's do.
import { useRouter } from "@tanstack/react-router";
import { ListMusic, Pause, Play, Repeat, Repeat1, Shuffle, SkipBack, SkipForward } from "lucide-react";
import { useStore } from "zustand";
import { useShallow } from "zustand/react/shallow";

import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { LikeButton } from "../library/like-button";
import { ConnectedSeekBar } from "../player/seek-bar";
import { VolumeControl } from "../player/volume-control";
import { cn } from "../ui/cn";
import { IconButton } from "../ui/icon-button";
import type { RepeatMode, TrackRowDto } from "../ipc/generated/wire-types";
import { nowPlayingOverlayStore } from "./now-playing-overlay-store";

const repeatModeKey: Record<RepeatMode, string> = { none: "repeat_mode_none", all: "repeat_mode_all", one: "repeat_mode_one" };

/** `hidden`: the bar has faded out, so its seek bar need not draw the running position. */
export function NowPlayingControls({ track, placeholder, hidden = false, className }: { track: TrackRowDto; placeholder: boolean; hidden?: boolean; className?: string }) {
  const t = useTranslator("components.player_bar");
  const tn = useTranslator("components.now_playing");
  const router = useRouter();
  const { status, isShuffled, repeatMode, volume } = useStore(
    playerStore,
    useShallow((s) => ({ status: s.status, isShuffled: s.isShuffled, repeatMode: s.repeatMode, volume: s.volume })),
  );
  const player = playerStore.getState();
  const playing = status === "playing";
  const openQueue = () => {
    nowPlayingOverlayStore.getState().hide();
    void router.navigate({ to: "/queue" as never });
  };
  return (
    <div data-zuno-part="controls" className={cn("flex flex-col gap-2 bg-player/70 px-6 pt-3 pb-4 text-player-foreground backdrop-blur-md", className)}>
      <ConnectedSeekBar covered={hidden} />
      <div className="flex items-center gap-3">
        <div className="flex w-28 shrink-0 items-center gap-1">
          <LikeButton track={track} size="md" className={cn(placeholder && "pointer-events-none")} />
          <IconButton data-zuno-part="queue-button" label={tn("open_queue")} onClick={openQueue}>
            <ListMusic aria-hidden />
          </IconButton>
        </div>
        <div className="flex flex-1 items-center justify-center gap-2">
          <IconButton
            label={t("shuffle_button_title")}
            aria-pressed={isShuffled}
            className={cn(isShuffled && "text-[color:var(--art-accent,var(--primary))] underline underline-offset-4")}
            onClick={() => void player.toggleShuffle()}
          >
            <Shuffle aria-hidden />
          </IconButton>
          <IconButton label={t("previous_button_title")} onClick={() => void player.playPrevious()}>
            <SkipBack aria-hidden />
          </IconButton>
          <IconButton
            data-zuno-part="play-button"
            size="lg"
            variant="default"
            className="rounded-full bg-[color:var(--art-accent,var(--primary))] text-[color:var(--art-accent-foreground,var(--primary-foreground))] hover:opacity-90"
            label={playing ? t("pause_button_title") : t("play_button_title")}
            onClick={() => void player.togglePlay()}
          >
            {playing ? <Pause aria-hidden /> : <Play aria-hidden />}
          </IconButton>
          <IconButton label={t("next_button_title")} onClick={() => void player.playNext()}>
            <SkipForward aria-hidden />
          </IconButton>
          <IconButton
            label={t("repeat_title", { mode: t(repeatModeKey[repeatMode]) })}
            aria-pressed={repeatMode !== "none"}
            className={cn(repeatMode !== "none" && "text-[color:var(--art-accent,var(--primary))]")}
            onClick={() => void player.toggleRepeat()}
          >
            {repeatMode === "one" ? <Repeat1 aria-hidden /> : <Repeat aria-hidden />}
          </IconButton>
        </div>
        <div className="flex w-28 shrink-0 justify-end">
          <VolumeControl volume={volume} onChange={(next) => void playerStore.getState().setVolume(next)} />
        </div>
      </div>
    </div>
  );
}
