// Lyrics: the timing added to every song's lyrics (saved when the slider is let go, the text
// beside it the stored value even beyond the slider's range) and the lyrics search index.
import { useState } from "react";
import { useTranslation } from "react-i18next";

import { fallbackLanguage, isSupportedLanguage } from "../../i18n/languages";
import { useTranslator } from "../../i18n/translate";
import { Button } from "../../ui/button";
import { Slider } from "../../ui/slider";
import { SwitchSettingRow } from "../setting-controls";
import { SettingRow } from "../setting-row";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import { lyricsOffsetMaxMs, lyricsOffsetMinMs, lyricsOffsetStepMs, offsetSliderValue, offsetText } from "./lyrics-offset";

const prefix = "components.lyrics_settings";

export function LyricsSection() {
  const t = useTranslator(prefix);
  const { i18n } = useTranslation();
  const language = isSupportedLanguage(i18n.language) ? i18n.language : fallbackLanguage;
  const lyrics = useSettingsGroup("lyrics", prefix);
  // The value under the pointer while dragging, for the text beside the slider.
  const [moving, setMoving] = useState<number | null>(null);
  const stored = lyrics.value?.globalOffsetMs ?? 0;
  const shown = moving ?? stored;
  const text = offsetText(shown, language);
  return (
    <SettingsSection id="lyrics">
      <SettingRow label={t("offset_label")} description={t("offset_description")} layout="stacked">
        {({ id, describedBy }) => (
          <div id={id} aria-describedby={describedBy} className="flex items-center gap-4">
            <Slider
              zuno="lyrics-offset-slider"
              aria-label={t("offset_label")}
              ariaValueText={text}
              disabled={!lyrics.loaded}
              value={offsetSliderValue(shown)}
              min={lyricsOffsetMinMs}
              max={lyricsOffsetMaxMs}
              step={lyricsOffsetStepMs}
              onValueChange={setMoving}
              onValueCommit={(globalOffsetMs) => {
                setMoving(null);
                lyrics.save({ globalOffsetMs });
              }}
            />
            <span data-zuno="lyrics-offset-value" className="w-20 shrink-0 text-right text-sm tabular-nums text-muted-foreground">
              {text}
            </span>
            <Button variant="outline" size="sm" disabled={!lyrics.loaded || stored === 0} onClick={() => lyrics.save({ globalOffsetMs: 0 })}>
              {t("offset_reset")}
            </Button>
          </div>
        )}
      </SettingRow>
      <SwitchSettingRow
        label={t("search_label")}
        description={t("search_description")}
        zuno="lyrics-search-switch"
        disabled={!lyrics.loaded}
        checked={lyrics.value?.indexForSearch ?? false}
        onCheckedChange={(indexForSearch) => lyrics.save({ indexForSearch })}
      />
    </SettingsSection>
  );
}
