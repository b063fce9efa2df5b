// Visualizers: the Now Playing layout as cards, the background and compact visualizer switches,
// and the style picker. All of them live in the page's own stores, changed at once.
import { useStore } from "zustand";

import { useTranslator } from "../../i18n/translate";
import { nowPlayingLayouts, nowPlayingSettingsStore } from "../../now-playing/now-playing-settings-store";
import { VisualizerStylePicker } from "../../visualizer/visualizer-style-picker";
import { SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { ChoiceCards } from "./choice-cards";

const prefix = "components.now_playing_visualizer_settings";

export function VisualizersSection() {
  const t = useTranslator(prefix);
  const settings = useStore(nowPlayingSettingsStore);
  return (
    <SettingsSection id="visualizers" skipOffscreen>
      <h3 className="pt-3 text-sm font-medium">{t("layout_mode_title")}</h3>
      <ChoiceCards
        label={t("layout_mode_title")}
        columns={4}
        value={settings.layout}
        cards={nowPlayingLayouts.map((layout) => ({ value: layout, title: t(`layout_${layout}`), description: t(`layout_${layout}_desc`) }))}
        onChoose={settings.setLayout}
      />
      <SwitchSettingRow
        label={t("background_visualizer_title")}
        description={t("background_visualizer_description")}
        disabled={false}
        checked={settings.backgroundVisualizerEnabled}
        onCheckedChange={settings.toggleBackgroundVisualizer}
      />
      <SwitchSettingRow
        label={t("compact_visualizer_title")}
        description={t("compact_visualizer_description")}
        disabled={false}
        checked={settings.infoVisualizerEnabled}
        onCheckedChange={settings.toggleInfoVisualizer}
      />
      <h3 className="pt-3 pb-2 text-sm font-medium">{t("visualizer_style")}</h3>
      <VisualizerStylePicker kinds={["canvas2d", "webgl2"]} />
    </SettingsSection>
  );
}
