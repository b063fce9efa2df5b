// The style picker: one button per offered style (its thumbnail and name), a note for the
// styles that need WebGL, and the chosen style's settings below.
import { useEffect } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { cn } from "../ui/cn";
import { PresetSettingsPanel } from "./preset-settings-panel";
import { visualizerModelStore } from "./visualizer-model-store";
import { defaultVisualizerPreset, visualizerPresets } from "./visualizer-presets";
import type { PresetKind, VisualizerPreset } from "./preset-types";

export interface VisualizerStylePickerProps {
  kinds?: readonly PresetKind[];
  /** The styles to choose from, in order; the page's own by default. */
  presets?: readonly VisualizerPreset[];
}

const allKinds: readonly PresetKind[] = ["canvas2d", "webgl2"];

export function VisualizerStylePicker({ kinds = allKinds, presets = visualizerPresets }: VisualizerStylePickerProps) {
  const t = useTranslator("components.visualizer_picker");
  const name = useTranslator();
  const selectedModelId = useStore(visualizerModelStore, (state) => state.selectedModelId);
  const offered = presets.filter((preset) => kinds.includes(preset.kind));
  const wanted = selectedModelId ?? defaultVisualizerPreset.id;
  const selected = offered.find((preset) => preset.id === wanted) ?? offered[0];
  const replace = selectedModelId !== null && !offered.some((preset) => preset.id === selectedModelId) ? offered[0]?.id : undefined;

  useEffect(() => {
    if (replace !== undefined) visualizerModelStore.getState().setModel(replace);
  }, [replace]);

  return (
    <div className="space-y-4">
      <div role="group" aria-label={t("group_label")} className="grid grid-cols-[repeat(auto-fill,minmax(7rem,1fr))] gap-2">
        {offered.map((preset) => {
          const pressed = preset.id === selected?.id;
          return (
            <button
              key={preset.id}
              type="button"
              aria-pressed={pressed}
              data-zuno-preset={preset.id}
              onClick={() => visualizerModelStore.getState().setModel(preset.id)}
              className={cn(
                "flex flex-col items-center gap-2 rounded-md border p-3 text-sm transition-colors duration-(--duration-fast) focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
                pressed ? "border-primary bg-primary/10 text-primary" : "border-border hover:bg-accent",
              )}
            >
              <preset.Thumbnail className="h-[18px] w-7" />
              <span>{name(preset.nameKey)}</span>
            </button>
          );
        })}
      </div>
      {selected?.kind === "webgl2" && <p className="text-sm text-muted-foreground">{t("warning_3d_performance")}</p>}
      {selected && <PresetSettingsPanel preset={selected} />}
    </div>
  );
}
