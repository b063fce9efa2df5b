// The fullscreen lyrics view: a modal over the whole window with the blurred cover behind a veil,
// the track's title and artist with the transport, and the lyrics of the current track: three
// lines (previous, active, next) for synced lyrics, the plain list otherwise. Escape closes it;
// presses outside do not; focus stays inside, starting on the close button.
import { Pause, Play, SkipBack, SkipForward, X } from "lucide-react";
import { useMemo, useRef } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { QueryBoundary } from "../ipc/query-boundary";
import { useTrackRow } from "../library/track-queries";
import { cn } from "../ui/cn";
import { coverUrlForPixels } from "../ui/cover-url";
import { useDismissLayer } from "../ui/dismiss-layer";
import { useFocusTrap } from "../ui/focus-trap";
import { IconButton } from "../ui/icon-button";
import { Portal } from "../ui/portal";
import { useScrollLock } from "../ui/scroll-lock";
import { lineTimes, type LyricsFontSize } from "./lyric-times";
import { LyricWords } from "./lyric-words";
import { LyricsPlaceholder } from "./lyrics-placeholder";
import { useCurrentLyrics, type CurrentLyrics } from "./lyrics-queries";
import { KaraokeStore } from "./lyrics-stores";
import { NoLyricsState } from "./no-lyrics-state";
import { NoTrackState } from "./no-track-state";
import { PlainLyrics } from "./plain-lyrics";
import { useActiveLyricLine } from "./use-active-lyric-line";
import { useWordProgress } from "./use-word-progress";

const activeSize: Record<LyricsFontSize, string> = {
  small: "text-2xl lg:text-4xl",
  medium: "text-3xl lg:text-5xl",
  large: "text-4xl lg:text-6xl",
  extraLarge: "text-5xl lg:text-7xl",
};
const neighbourSize: Record<LyricsFontSize, string> = {
  small: "text-base lg:text-xl",
  medium: "text-lg lg:text-2xl",
  large: "text-xl lg:text-3xl",
  extraLarge: "text-2xl lg:text-4xl",
};

const shown = (text: string | undefined) => (text === undefined ? "\u00a0" : text.trim() === "" ? "♪" : text);

function KaraokeLines({ lyrics }: { lyrics: CurrentLyrics }) {
  const { lines, offsetMs, kind, preferences } = lyrics;
  const times = useMemo(() => lineTimes(lines), [lines]);
  const box = useRef<HTMLDivElement>(null);
  const paint = useWordProgress(box, lines, times, kind === "word");
  const active = useActiveLyricLine(times, offsetMs, paint);
  const line = lines[active];
  const align = preferences.alignment === "center" ? "text-center" : "text-left";
  return (
    <div ref={box} className={cn("flex w-full max-w-4xl flex-col gap-6 px-8", align)}>
      <p data-zuno-part="previous" className={cn("text-muted-foreground", neighbourSize[preferences.fontSize])}>
        {shown(lines[active - 1]?.text)}
      </p>
      <p key={active} data-zuno-part="line" data-state="active" className={cn("font-bold text-foreground animate-fade-in", activeSize[preferences.fontSize])}>
        {line?.words && line.words.length > 0 ? <LyricWords words={line.words} /> : shown(line?.text)}
      </p>
      <p data-zuno-part="next" className={cn("text-muted-foreground", neighbourSize[preferences.fontSize])}>
        {shown(lines[active + 1]?.text)}
      </p>
    </div>
  );
}

function KaraokeBody({ lyrics }: { lyrics: CurrentLyrics }) {
  const { query, trackId } = lyrics;
  if (trackId === null) return <NoTrackState />;
  return (
    <QueryBoundary isLoading={query.isPending} isError={query.isError} error={query.error} loadingComponent={<LyricsPlaceholder className="mx-auto flex w-full max-w-2xl flex-col gap-4 p-8" />}>
      {lyrics.kind === "none" ? (
        <NoLyricsState trackId={trackId} withActions={false} />
      ) : lyrics.synced ? (
        <div className="flex flex-1 items-center justify-center">
          <KaraokeLines key={lyrics.identity} lyrics={lyrics} />
        </div>
      ) : (
        <div className="mx-auto flex min-h-0 w-full max-w-3xl flex-1 flex-col">
          <PlainLyrics lines={lyrics.lines} preferences={lyrics.preferences} />
        </div>
      )}
    </QueryBoundary>
  );
}

export function KaraokeView() {
  const t = useTranslator("components.karaoke");
  const tp = useTranslator("components.player_bar");
  const panel = useRef<HTMLDivElement>(null);
  const hide = () => KaraokeStore.getState().hide();
  useDismissLayer({ enabled: true, onDismiss: hide, insideRefs: [panel], closeOnOutsidePress: false });
  useFocusTrap(panel, { active: true, initialFocus: '[data-zuno-part="close"]' });
  useScrollLock(true);
  const lyrics = useCurrentLyrics();
  const { row, isPlaceholder } = useTrackRow(lyrics.trackId);
  const track = isPlaceholder ? null : row;
  const playing = useStore(playerStore, (state) => state.status === "playing");
  const player = playerStore.getState();
  return (
    <Portal>
      <div
        ref={panel}
        data-zuno="karaoke"
        role="dialog"
        aria-modal="true"
        aria-label={t("title")}
        className="fixed inset-0 z-(--z-modal) flex flex-col overflow-hidden bg-background text-foreground"
      >
        {track?.coverHash && (
          <img
            alt=""
            aria-hidden="true"
            data-zuno-part="background"
            src={coverUrlForPixels(track.coverHash, 512)}
            className="pointer-events-none absolute inset-0 size-full scale-125 object-cover opacity-40 blur-[64px] forced-colors:hidden"
          />
        )}
        <div aria-hidden="true" className="pointer-events-none absolute inset-0 bg-background/75 forced-colors:hidden" />
        <header className="relative flex items-center gap-4 px-6 py-4">
          <div className="min-w-0 flex-1">
            <p data-zuno-part="title" className="truncate text-lg font-semibold">
              {track?.title ?? ""}
            </p>
            <p data-zuno-part="artist" className="truncate text-sm text-muted-foreground">
              {track?.artist ?? ""}
            </p>
          </div>
          <IconButton size="sm" label={tp("previous_button_title")} onClick={() => void player.playPrevious()}>
            <SkipBack className="size-4" aria-hidden />
          </IconButton>
          <IconButton size="sm" label={playing ? tp("pause_button_title") : tp("play_button_title")} onClick={() => void player.togglePlay()}>
            {playing ? <Pause className="size-4" aria-hidden /> : <Play className="size-4" aria-hidden />}
          </IconButton>
          <IconButton size="sm" label={tp("next_button_title")} onClick={() => void player.playNext()}>
            <SkipForward className="size-4" aria-hidden />
          </IconButton>
          <IconButton size="sm" label={t("close")} data-zuno-part="close" onClick={hide}>
            <X className="size-4" aria-hidden />
          </IconButton>
        </header>
        <div className="relative flex min-h-0 flex-1 flex-col">
          <KaraokeBody lyrics={lyrics} />
        </div>
      </div>
    </Portal>
  );
}
