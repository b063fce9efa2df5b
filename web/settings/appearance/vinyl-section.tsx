// Vinyl artwork: the disc style of the Vinyl layout, with a way into that layout while another
// one is chosen.
import { useStore } from "zustand";

import { useTranslator } from "../../i18n/translate";
import { discStyles, nowPlayingSettingsStore } from "../../now-playing/now-playing-settings-store";
import { Button } from "../../ui/button";
import { SettingsSection } from "../settings-section";
import { ChoiceCards } from "./choice-cards";

const prefix = "components.vinyl_settings";

export function VinylSection() {
  const t = useTranslator(prefix);
  const layout = useStore(nowPlayingSettingsStore, (state) => state.layout);
  const discStyle = useStore(nowPlayingSettingsStore, (state) => state.discStyle);
  return (
    <SettingsSection id="vinyl" skipOffscreen>
      {layout !== "vinyl" && (
        <div className="flex items-center justify-between gap-3 rounded-lg border border-border bg-muted/40 px-3 py-2 text-sm">
          <span>{t("note_vinyl_layout")}</span>
          <Button variant="outline" size="sm" onClick={() => nowPlayingSettingsStore.getState().setLayout("vinyl")}>
            {t("use_vinyl_layout")}
          </Button>
        </div>
      )}
      <h3 className="pt-3 text-sm font-medium">{t("style_title")}</h3>
      <ChoiceCards
        label={t("style_title")}
        value={discStyle}
        cards={discStyles.map((style) => ({ value: style, title: t(`style_${style}`), description: t(`style_${style}_desc`) }))}
        onChoose={(style) => nowPlayingSettingsStore.getState().setDiscStyle(style)}
      />
    </SettingsSection>
  );
}
