// Sends the view's fullscreen flag to the window while the view is mounted: each change once; a
// refusal puts the flag back and is shown; unmounting leaves fullscreen if it was applied.
import { useEffect, useRef } from "react";
import { useStore } from "zustand";

import { genericErrorKey, presentError } from "../ipc/present-error";
import { nowPlayingApi } from "./now-playing-api";
import { nowPlayingOverlayStore } from "./now-playing-overlay-store";

export function useFullscreenSync(api: Pick<typeof nowPlayingApi, "setFullscreen"> = nowPlayingApi): boolean {
  const fullscreen = useStore(nowPlayingOverlayStore, (state) => state.fullscreen);
  // What the window was last asked for.
  const applied = useRef(false);
  useEffect(() => {
    if (fullscreen === applied.current) return;
    const previous = applied.current;
    applied.current = fullscreen;
    api.setFullscreen(fullscreen).catch((error: unknown) => {
      // A newer change has been sent since: that one stands.
      if (applied.current !== fullscreen) return;
      applied.current = previous;
      nowPlayingOverlayStore.getState().setFullscreen(previous);
      presentError(error, { key: genericErrorKey });
    });
  }, [fullscreen, api]);
  useEffect(
    () => () => {
      if (applied.current) void api.setFullscreen(false).catch(() => undefined);
    },
    [api],
  );
  return fullscreen;
}
