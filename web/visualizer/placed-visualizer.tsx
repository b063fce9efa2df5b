// The visualizer of a placement: the style the model store and the power saver choose for it,
// drawn with that style's settings.
import { useStore } from "zustand";
import { useShallow } from "zustand/react/shallow";

import { useSettingsGroupValue } from "../ipc/settings-query";
import { resolveVisualizerModel } from "./resolve-visualizer-model";
import { useVisualizerPresetSettings } from "./use-visualizer-preset-settings";
import { Visualizer } from "./visualizer";
import { visualizerModelStore } from "./visualizer-model-store";
import type { VisualizerPlacement } from "./preset-types";

export interface PlacedVisualizerProps {
  placement: VisualizerPlacement;
  modelId?: string | null;
  className?: string;
}

export function PlacedVisualizer({ placement, modelId, className }: PlacedVisualizerProps) {
  const model = useStore(visualizerModelStore, useShallow((state) => ({ selectedModelId: state.selectedModelId, placementPresets: state.placementPresets })));
  const powerSaver = useSettingsGroupValue("appearance")?.visualizerPowerSaver === true;
  const preset = resolveVisualizerModel(placement, modelId, { model, powerSaver });
  const { settings } = useVisualizerPresetSettings(preset);
  return <Visualizer preset={preset} settings={settings} className={className} />;
}
