// Previous, a round play/pause and next (or play/pause alone), through the player store. The
// play button takes the focus when a compact player appears.
import { Pause, Play, SkipBack, SkipForward } from "lucide-react";
import { useEffect, useRef } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { IconButton } from "../ui/icon-button";

export function MiniControls({ playOnly = false }: { playOnly?: boolean }) {
  const t = useTranslator("components.player_bar");
  const playing = useStore(playerStore, (state) => state.status === "playing");
  const play = useRef<HTMLButtonElement>(null);
  useEffect(() => play.current?.focus({ preventScroll: true }), []);
  const player = playerStore.getState();
  return (
    <div data-zuno="mini-controls" data-no-drag="" className="flex shrink-0 items-center gap-0.5">
      {!playOnly && (
        <IconButton size="sm" label={t("previous_button_title")} onClick={() => void player.playPrevious()}>
          <SkipBack aria-hidden />
        </IconButton>
      )}
      <IconButton
        ref={play}
        size="sm"
        variant="default"
        className="rounded-full"
        label={playing ? t("pause_button_title") : t("play_button_title")}
        onClick={() => void player.togglePlay()}
      >
        {playing ? <Pause aria-hidden /> : <Play aria-hidden />}
      </IconButton>
      {!playOnly && (
        <IconButton size="sm" label={t("next_button_title")} onClick={() => void player.playNext()}>
          <SkipForward aria-hidden />
        </IconButton>
      )}
    </div>
  );
}
