// Sleep timer: how long the sound fades before the timer pauses, saved when the slider is let go.
import { useState } from "react";

import { formatNumber } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { Slider } from "../../ui/slider";
import { SettingRow } from "../setting-row";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";

const prefix = "components.sleep_fade_settings";

export const sleepFadeMaxMs = 120_000;
export const sleepFadeStepMs = 5000;

export function SleepTimerSection() {
  const t = useTranslator(prefix);
  const playback = useSettingsGroup("playback", prefix, { showPending: false });
  // The value under the pointer while dragging, for the text beside the slider.
  const [moving, setMoving] = useState<number | null>(null);
  const shown = moving ?? playback.value?.sleepFadeMs ?? 30_000;
  const text = shown === 0 ? t("value_off") : formatNumber(shown / 1000, { style: "unit", unit: "second", unitDisplay: "long" });
  return (
    <SettingsSection id="sleep_timer">
      <SettingRow label={t("label")} description={t("description")} layout="stacked">
        {({ id, describedBy }) => (
          <div id={id} aria-describedby={describedBy} className="flex items-center gap-4">
            <Slider
              zuno="sleep-fade-slider"
              aria-label={t("label")}
              ariaValueText={text}
              disabled={!playback.loaded}
              value={shown}
              min={0}
              max={sleepFadeMaxMs}
              step={sleepFadeStepMs}
              onValueChange={setMoving}
              onValueCommit={(sleepFadeMs) => {
                setMoving(null);
                playback.save({ sleepFadeMs });
              }}
            />
            <span className="w-28 shrink-0 text-right text-sm tabular-nums text-muted-foreground">{text}</span>
          </div>
        )}
      </SettingRow>
    </SettingsSection>
  );
}
