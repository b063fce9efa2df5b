// The text size and alignment classes of the lyrics lists, by the lyrics preferences.
import type { LyricsSettings } from "../ipc/generated/wire-types";
import type { LyricsFontSize } from "./lyric-times";

export const lineTextSize: Record<LyricsFontSize, string> = {
  small: "text-xs",
  medium: "text-sm",
  large: "text-base",
  extraLarge: "text-xl",
};

export const lineAlignment: Record<LyricsSettings["alignment"], string> = { left: "text-left", center: "text-center" };
