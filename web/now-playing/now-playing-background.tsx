// Behind the now-playing view: the chosen picture, blurred and faded, a wash of the artwork's
// accent colour, and (when switched on) a faint visualizer. Hidden from assistive technology.
import { useState } from "react";
import { useStore } from "zustand";
import { useShallow } from "zustand/react/shallow";

import { PlacedVisualizer } from "../visualizer/placed-visualizer";
import { backgroundPictureUrl } from "./background-picture";
import { backgroundStore } from "./background-store";
import { BlurredPicture } from "./blurred-picture";
import { nowPlayingSettingsStore } from "./now-playing-settings-store";

export interface NowPlayingBackgroundProps {
  coverHash: string | null | undefined;
  /** Whether the faint visualizer may show (the visualizer layout has its own). */
  withVisualizer?: boolean;
}

export function NowPlayingBackground({ coverHash, withVisualizer = true }: NowPlayingBackgroundProps) {
  const background = useStore(
    backgroundStore,
    useShallow(({ type, customImageId, blur, opacity, saturation }) => ({ type, customImageId, blur, opacity, saturation })),
  );
  const visualizerOn = useStore(nowPlayingSettingsStore, (state) => state.backgroundVisualizerEnabled);
  const url = backgroundPictureUrl(background, coverHash);
  // A picture that fails to load simply does not show; another address tries again.
  const [failed, setFailed] = useState<string | null>(null);
  return (
    <div data-zuno-part="background" data-type={background.type} aria-hidden="true" className="pointer-events-none absolute inset-0 overflow-hidden bg-background">
      {url && url !== failed && (
        <BlurredPicture url={url} blur={background.blur} saturation={background.saturation} opacity={background.opacity} onError={() => setFailed(url)} />
      )}
      <div
        data-zuno-part="accent-wash"
        className="absolute inset-0"
        style={{ background: "linear-gradient(to bottom, color-mix(in srgb, var(--art-accent-wash, var(--primary)) 15%, transparent), transparent)" }}
      />
      {withVisualizer && visualizerOn && (
        <div data-zuno-part="background-visualizer" className="absolute inset-0 opacity-30">
          <PlacedVisualizer placement="background" className="size-full" />
        </div>
      )}
    </div>
  );
}
