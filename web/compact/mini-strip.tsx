// The strip player: one thin row with the cover, the title and artist on one line (the lyric
// line under it when asked for), the small spectrum, play/pause and the window buttons (always shown), with the progress line along the
// bottom.
import { useTranslator } from "../i18n/translate";
import { CurrentLyricLine } from "../lyrics/current-lyric-line";
import { MiniControls } from "./mini-controls";
import { MiniCover } from "./mini-cover";
import { MiniPlayerFrame } from "./mini-player-frame";
import { MiniProgressLine } from "./mini-progress-line";
import { MiniSpectrum } from "./mini-bars";
import { MiniWindowButtons } from "./mini-window-buttons";
import { useCompactPlayerData } from "./use-compact-player-data";

/** The strip's one line: the title and the artist that exist, joined by " — ". */
export function stripLine(title: string | null | undefined, artist: string | null | undefined): string {
  return [title, artist].filter((part): part is string => Boolean(part)).join(" — ");
}

export function MiniStrip() {
  const t = useTranslator("components.mini_player_view");
  const { track, showLyric, showVisualizer } = useCompactPlayerData();
  const line = track ? stripLine(track.title, track.artist) : "";
  return (
    <MiniPlayerFrame layout="miniStrip" className="flex items-center gap-2 rounded-md px-1.5">
      <MiniCover hash={track?.coverHash} className="size-9 rounded-sm" />
      <div data-zuno="mini-track-info" className="min-w-0 flex-1">
        <div className="truncate text-sm">
          {line || t("no_track")}
        </div>
        {showLyric && <CurrentLyricLine className="text-xs text-muted-foreground" />}
      </div>
      {showVisualizer && <MiniSpectrum className="h-6 w-14" />}
      <MiniControls playOnly />
      <MiniWindowButtons layout="miniStrip" />
      <MiniProgressLine />
    </MiniPlayerFrame>
  );
}
