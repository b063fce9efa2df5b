// The now-playing view: the playing track shown large over its blurred background, in the
// chosen layout, with the top bar and the controls bar, which fade away while the user rests.
// A modal overlay of the whole window that keeps the playback shortcuts working.
import { Music } from "lucide-react";
import { useEffect, useRef, useState, type CSSProperties, type TransitionEvent } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { useTrackRow } from "../library/track-queries";
import { usePrefersReducedMotion } from "../shortcuts/page-hooks";
import { useArtAccent } from "../theming/art-accent";
import { cn } from "../ui/cn";
import { useDismissLayer } from "../ui/dismiss-layer";
import { EmptyState } from "../ui/empty-state";
import { useFocusTrap } from "../ui/focus-trap";
import { Portal } from "../ui/portal";
import type { TrackRowDto } from "../ipc/generated/wire-types";
import { NowPlayingBackground } from "./now-playing-background";
import { NowPlayingControls } from "./now-playing-controls";
import { NowPlayingLayoutView } from "./now-playing-layouts";
import { nowPlayingOverlayStore } from "./now-playing-overlay-store";
import { nowPlayingSettingsStore } from "./now-playing-settings-store";
import { NowPlayingTopBar } from "./now-playing-top-bar";
import { useFullscreenSync } from "./use-fullscreen-sync";
import { useIdle } from "./use-idle";

type Body = { kind: "track"; track: TrackRowDto; placeholder: boolean } | { kind: "empty" } | { kind: "loading" } | { kind: "unavailable" };

function useBody(): Body {
  const currentTrackId = useStore(playerStore, (state) => state.currentTrackId);
  // The previous row stays while the new one loads.
  const { row, isPlaceholder, isPending, isError } = useTrackRow(currentTrackId);
  if (currentTrackId === null) return { kind: "empty" };
  if (row) return { kind: "track", track: row, placeholder: isPlaceholder };
  if (isPending && !isError) return { kind: "loading" };
  return { kind: "unavailable" };
}

export function NowPlayingView() {
  const t = useTranslator("components.now_playing");
  const tc = useTranslator();
  const root = useRef<HTMLDivElement>(null);
  const topBar = useRef<HTMLDivElement>(null);
  const controlsBar = useRef<HTMLDivElement>(null);
  const layout = useStore(nowPlayingSettingsStore, (state) => state.layout);
  const fullscreen = useFullscreenSync();
  const reduceMotion = usePrefersReducedMotion();
  const body = useBody();
  const track = body.kind === "track" ? body.track : null;
  const idle = useIdle(track !== null, [topBar, controlsBar]);
  // Whether the controls bar has finished fading out: from then on its seek bar stops drawing
  // the running position (it cannot be seen) until the bar shows again.
  const [fadedOut, setFadedOut] = useState(false);
  if (fadedOut && !idle) setFadedOut(false);
  const controlsHidden = idle && (reduceMotion || fadedOut);
  const onControlsTransitionEnd = (event: TransitionEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget && event.propertyName === "opacity") setFadedOut(idle);
  };
  // The cover's accent colours, the previous cover's kept while the next one's load.
  const accent = useArtAccent(track?.coverHash, true);

  // The page under the view pauses its animations and is not drawn while the view covers it
  // (the stylesheet's rules on this attribute). Declared before the focus trap, so that the
  // page shows again before the trap gives focus back to it.
  useEffect(() => {
    const page = document.documentElement;
    page.setAttribute("data-now-playing-covers", "");
    return () => page.removeAttribute("data-now-playing-covers");
  }, []);

  const hide = () => nowPlayingOverlayStore.getState().hide();
  useDismissLayer({ enabled: true, onDismiss: hide, insideRefs: [root], closeOnOutsidePress: false });
  useFocusTrap(root, { active: true, initialFocus: root });

  // The bars fade over 300 ms (at once under reduced motion) and ignore the pointer while idle.
  const bar = cn(!reduceMotion && "transition-opacity duration-300", idle && "pointer-events-none opacity-0");
  const title = track ? track.title || tc("components.track_info_panel.unknown_title") : "";

  return (
    <Portal>
      <div
        ref={root}
        role="dialog"
        aria-modal="true"
        aria-label={t("title")}
        tabIndex={-1}
        data-zuno="now-playing"
        data-layout={layout}
        data-idle={idle ? "" : undefined}
        data-fullscreen={fullscreen ? "" : undefined}
        data-shortcuts="playback"
        style={accent as CSSProperties}
        className={cn("art-accent fixed inset-0 z-(--z-overlay) flex flex-col overflow-hidden bg-background text-foreground outline-none", idle && "cursor-none")}
      >
        <NowPlayingBackground coverHash={track?.coverHash} withVisualizer={layout !== "visualizer"} />
        <div role="status" aria-live="polite" className="sr-only">
          {track ? t("now_playing_announcement", { title, artist: track.artist }) : ""}
        </div>
        <NowPlayingTopBar ref={topBar} className={cn("relative", bar)} />
        <div data-zuno-part="body" className="relative flex min-h-0 flex-1">
          {body.kind === "track" && <NowPlayingLayoutView layout={layout} track={body.track} />}
          {body.kind === "empty" && (
            <div className="flex flex-1 items-center justify-center">
              <EmptyState icon={<Music aria-hidden />} title={t("empty_title")} description={t("empty_description")} />
            </div>
          )}
          {body.kind === "unavailable" && (
            <div className="flex flex-1 items-center justify-center">
              <EmptyState icon={<Music aria-hidden />} title={t("unavailable_title")} description={t("unavailable_description")} />
            </div>
          )}
        </div>
        {body.kind === "track" && (
          <div ref={controlsBar} data-zuno-part="controls-bar" className={cn("relative", bar)} onTransitionEnd={onControlsTransitionEnd}>
            <NowPlayingControls track={body.track} placeholder={body.placeholder} hidden={controlsHidden} />
          </div>
        )}
      </div>
    </Portal>
  );
}
