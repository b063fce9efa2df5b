// Behind the now-playing view: the chosen picture, blurred and faded, a wash of the artwork's
// accent colour, and (when switched on) a faint visualizer. Hidden from assistive technology.
import { useState } from "react";
import { useStore } from "zustand";
import { useShallow } from "zustand/react/shallow";

import { PlacedVisualizer } from "../visualizer/placed-visualizer";
import { backgroundPictureStyle, backgroundPictureUrl } from "./background-picture";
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
  // A picture the canvas cannot draw is shown under the CSS filter instead (dearer to paint); one
  // that fails to load that way too simply does not show. Another address tries again.
  const [failed, setFailed] = useState<{ url: string; canvas: boolean; picture: boolean } | null>(null);
  const failure = failed?.url === url ? failed : { url, canvas: false, picture: false };
  return (
    <div data-zuno-part="background" data-type={background.type} aria-hidden="true" className="pointer-events-none absolute inset-0 overflow-hidden bg-background">
      {url && !failure.canvas && (
        <BlurredPicture url={url} blur={background.blur} saturation={background.saturation} opacity={background.opacity} onError={() => setFailed({ ...failure, canvas: true })} />
      )}
      {url && failure.canvas && !failure.picture && (
        <img
          data-zuno-part="background-picture"
          src={url}
          alt=""
          draggable={false}
          crossOrigin="anonymous"
          decoding="async"
          onError={() => setFailed({ ...failure, picture: true })}
          style={backgroundPictureStyle(background)}
          className="absolute inset-0 size-full object-cover forced-colors:hidden"
        />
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
