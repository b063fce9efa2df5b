// Visualizer places: a style per place a visualizer shows, and the player bar's spectrum. A
// place's stored style that is no known style shows as the default; choosing the default removes
// the place's entry.
import { useStore } from "zustand";

import { useTranslator } from "../../i18n/translate";
import { findVisualizerPreset, visualizerPresets } from "../../visualizer/visualizer-presets";
import { visualizerModelStore } from "../../visualizer/visualizer-model-store";
import { SelectSettingRow, SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import type { VisualizerPlacement } from "../../visualizer/preset-types";

const prefix = "components.visualizer_places_settings";

/** The value of the default entry. */
const defaultValue = "";

/** The style a place shows as chosen: its stored style when that is a known one, else the default. */
export function shownPlaceStyle(stored: unknown): string {
  return findVisualizerPreset(stored)?.id ?? defaultValue;
}

export function VisualizerPlacesSection() {
  const t = useTranslator(prefix);
  const name = useTranslator();
  const placements = useStore(visualizerModelStore, (state) => state.placementPresets);
  const spectrum = useStore(visualizerModelStore, (state) => state.playerBarSpectrum === true);

  const select = (place: VisualizerPlacement) => (
    <SelectSettingRow
      key={place}
      label={t(`place_${place}`)}
      description={t(`place_${place}_desc`)}
      zuno="visualizer-place-select"
      disabled={false}
      value={shownPlaceStyle((placements as Record<string, unknown> | undefined)?.[place])}
      options={[
        { value: defaultValue, label: t(place === "player-bar" ? "player_bar_default_style" : "default_style") },
        ...visualizerPresets.map((preset) => ({ value: preset.id, label: name(preset.nameKey) })),
      ]}
      onValueChange={(value) => visualizerModelStore.getState().setPlacementPreset(place, value === defaultValue ? null : value)}
    />
  );

  return (
    <SettingsSection id="visualizer_places" skipOffscreen>
      {select("info")}
      {select("background")}
      {select("full")}
      <SwitchSettingRow
        label={t("player_bar_title")}
        description={t("player_bar_description")}
        zuno="player-bar-spectrum-switch"
        disabled={false}
        checked={spectrum}
        onCheckedChange={(on) => visualizerModelStore.getState().setPlayerBarSpectrum(on)}
      />
      {select("player-bar")}
    </SettingsSection>
  );
}
