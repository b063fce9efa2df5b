// What a visualizer style is to the rest of the page: its name, kind, settings schema, thumbnail
// and the drawer it makes for one canvas.
import type { ComponentType } from "react";

import type { DisplayFrame } from "./display-frame";
import type { VisualizerColors } from "./visualizer-colors";

export type VisualizerPlacement = "info" | "background" | "full" | "player-bar";
export const visualizerPlacements: readonly VisualizerPlacement[] = ["info", "background", "full", "player-bar"];

export type PresetKind = "canvas2d" | "webgl2";

export interface RangeSetting {
  type: "range";
  key: string;
  labelKey: string;
  min: number;
  max: number;
  step: number;
  default: number;
  unit?: string;
}

export interface ToggleSetting {
  type: "toggle";
  key: string;
  labelKey: string;
  default: boolean;
}

export interface SelectSetting {
  type: "select";
  key: string;
  labelKey: string;
  options: readonly { value: string; labelKey: string }[];
  default: string;
}

export type PresetSettingEntry = RangeSetting | ToggleSetting | SelectSetting;
export type PresetSettingValue = number | boolean | string;
export type ResolvedPresetSettings = Readonly<Record<string, PresetSettingValue>>;

export interface DrawState {
  colors: VisualizerColors;
  settings: ResolvedPresetSettings;
  /** The animation frame's timestamp. */
  time: number;
  /** Something is playing. */
  active: boolean;
  reducedMotion: boolean;
  lite: boolean;
}

export type DrawingContext = CanvasRenderingContext2D | WebGL2RenderingContext;

export interface VisualizerDrawer {
  init?: (context: DrawingContext) => void;
  resize: (width: number, height: number, scale: number) => void;
  /** Advances the drawing by a frame and draws it. */
  render: (frame: DisplayFrame, dt: number, state: DrawState) => void;
  /**
   * A drawer that can tell an unchanged frame from a changed one has both of these: `step`
   * advances the drawing by a frame without drawing and answers whether the picture differs from
   * what the last paint drew (always after a resize); `paint` draws the stepped picture on a
   * cleared canvas. `render` is the two in turn.
   */
  step?: (frame: DisplayFrame, dt: number, state: DrawState) => boolean;
  paint?: () => void;
  /** Nothing is left to animate. */
  settled?: () => boolean;
  dispose?: () => void;
}

export interface VisualizerPreset {
  id: string;
  nameKey: string;
  kind: PresetKind;
  /** Replaced by the default style under power saver. */
  heavy?: boolean;
  /** Asks the stream for waveform samples. */
  waveform?: boolean;
  schema: readonly PresetSettingEntry[];
  Thumbnail: ComponentType<{ className?: string }>;
  create: () => VisualizerDrawer;
}
