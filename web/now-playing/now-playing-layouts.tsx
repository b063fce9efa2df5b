// The four layouts of the now-playing view, each around the same heading and badges: the large
// cover (with a small visualizer), the record, the cover beside the lyrics, and the cover over a
// full visualizer.
import type { ReactNode } from "react";
import { useStore } from "zustand";

import { playerStore } from "../ipc/player-store";
import { LyricsPanel } from "../lyrics/lyrics-panel";
import { cn } from "../ui/cn";
import { Cover } from "../ui/cover";
import { PlacedVisualizer } from "../visualizer/placed-visualizer";
import type { TrackRowDto } from "../ipc/generated/wire-types";
import { NowPlayingChips, NowPlayingHeading } from "./now-playing-heading";
import { nowPlayingSettingsStore, type NowPlayingLayout } from "./now-playing-settings-store";
import { VinylRecord } from "./vinyl-record";

interface LayoutProps {
  track: TrackRowDto;
}

// The picture of the artwork and vinyl layouts: a square no wider than 28rem or 45 % of the window's height.
const largeSquare = "w-[min(28rem,45vh)] max-w-full";

function LayoutBox({ name, className, children, ...data }: { name: NowPlayingLayout; className?: string; children: ReactNode; "data-disc-style"?: string }) {
  return (
    <div data-zuno-part="layout" data-layout={name} className={cn("relative flex size-full min-h-0", className)} {...data}>
      {children}
    </div>
  );
}

function ArtworkLayout({ track }: LayoutProps) {
  const infoVisualizer = useStore(nowPlayingSettingsStore, (state) => state.infoVisualizerEnabled);
  return (
    <LayoutBox name="artwork" className="flex-col items-center justify-center gap-4 p-6">
      <div className={largeSquare}>
        <Cover hash={track.coverHash} name={track.album || track.title} size="fill" pixels={512} className="shadow-2xl" />
      </div>
      <NowPlayingHeading track={track} />
      <NowPlayingChips track={track} />
      {infoVisualizer && (
        <div data-zuno-part="info-visualizer" className="h-12 w-full max-w-md">
          <PlacedVisualizer placement="info" className="size-full" />
        </div>
      )}
    </LayoutBox>
  );
}

function VinylLayout({ track }: LayoutProps) {
  const discStyle = useStore(nowPlayingSettingsStore, (state) => state.discStyle);
  const playing = useStore(playerStore, (state) => state.status === "playing");
  return (
    <LayoutBox name="vinyl" data-disc-style={discStyle} className="flex-col items-center justify-center gap-4 p-6">
      <div className={largeSquare}>
        <VinylRecord track={track} discStyle={discStyle} playing={playing} />
      </div>
      <NowPlayingHeading track={track} />
      <NowPlayingChips track={track} />
    </LayoutBox>
  );
}

function LyricsLayout({ track }: LayoutProps) {
  return (
    <LayoutBox name="lyrics" className="grid grid-cols-1 content-start gap-6 overflow-y-auto p-6 md:grid-cols-[minmax(0,20rem)_minmax(0,1fr)] md:content-stretch">
      <div className="flex min-w-0 flex-col items-start gap-3">
        <div className="w-40 md:w-full">
          <Cover hash={track.coverHash} name={track.album || track.title} size="fill" pixels={320} className="shadow-2xl" />
        </div>
        <NowPlayingHeading track={track} align="start" />
        <NowPlayingChips track={track} align="start" />
      </div>
      <div data-zuno-part="lyrics" className="flex min-h-40 min-w-0 flex-col rounded-xl bg-background/30 backdrop-blur-md">
        <LyricsPanel />
      </div>
    </LayoutBox>
  );
}

function VisualizerLayout({ track }: LayoutProps) {
  return (
    <LayoutBox name="visualizer" className="items-center justify-center">
      <div data-zuno-part="full-visualizer" className="absolute inset-0 opacity-80 forced-colors:hidden">
        <PlacedVisualizer placement="full" className="size-full" />
      </div>
      <div className="relative flex flex-col items-center gap-4 p-6">
        <div className="w-40 lg:w-56">
          <Cover hash={track.coverHash} name={track.album || track.title} size="fill" pixels={256} className="shadow-2xl" />
        </div>
        <NowPlayingHeading track={track} />
        <NowPlayingChips track={track} />
      </div>
    </LayoutBox>
  );
}

const layouts: Record<NowPlayingLayout, (props: LayoutProps) => ReactNode> = {
  artwork: ArtworkLayout,
  vinyl: VinylLayout,
  lyrics: LyricsLayout,
  visualizer: VisualizerLayout,
};

/** The chosen layout, made anew when the choice changes. */
export function NowPlayingLayoutView({ layout, track }: { layout: NowPlayingLayout; track: TrackRowDto }) {
  const Layout = layouts[layout];
  return <Layout key={layout} track={track} />;
}
