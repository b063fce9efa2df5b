// Equalizer: the switch, the preset, ten band sliders and "Reset to flat". Moving a band of a
// built-in preset saves the user's version in a custom slot (the edit's rules are in
// use-equalizer-edit.ts).
import { memo } from "react";

import { useTranslator } from "../../i18n/translate";
import { Button } from "../../ui/button";
import { SelectSettingRow, SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import { equalizerBandsHz, equalizerPresets, isEqualizerPreset } from "./equalizer-curves";
import { bandLabel } from "./gain-text";
import { GainSlider, useGainText } from "./gain-slider";
import { equalizerPrefix, useEqualizerEdit } from "./use-equalizer-edit";

export function EqualizerSection() {
  const t = useTranslator(equalizerPrefix);
  const audio = useSettingsGroup("audio", equalizerPrefix, { showPending: false });
  const edit = useEqualizerEdit(audio.value, audio.save);
  const disabled = !audio.loaded;
  return (
    <SettingsSection id="equalizer">
      <SwitchSettingRow
        label={t("enabled_label")}
        description={t("enabled_description")}
        zuno="equalizer-switch"
        disabled={disabled}
        checked={audio.value?.eqEnabled ?? false}
        onCheckedChange={(eqEnabled) => audio.save({ eqEnabled })}
      />
      <SelectSettingRow
        label={t("preset_label")}
        description={t("preset_hint")}
        zuno="equalizer-preset-select"
        disabled={disabled}
        value={edit.preset}
        options={equalizerPresets.map((value) => ({ value, label: t(`presets.${value}`) }))}
        onValueChange={(choice) => {
          if (isEqualizerPreset(choice)) edit.choose(choice);
        }}
      />
      <fieldset data-zuno="equalizer-bands" disabled={disabled} className="py-4">
        <legend className="sr-only">{t("bands_label")}</legend>
        <div className="grid grid-cols-10 gap-2">
          {equalizerBandsHz.map((hz, band) => (
            <EqualizerBand key={hz} band={band} hz={hz} db={edit.curve[band] ?? 0} disabled={disabled} onMove={edit.move} onCommit={edit.commit} />
          ))}
        </div>
      </fieldset>
      <div className="flex justify-end py-3">
        <Button data-zuno="equalizer-reset" variant="outline" size="sm" disabled={disabled || edit.preset === "flat"} onClick={() => edit.choose("flat")}>
          {t("reset")}
        </Button>
      </div>
    </SettingsSection>
  );
}

interface BandProps {
  band: number;
  hz: number;
  db: number;
  disabled: boolean;
  onMove: (band: number, db: number) => void;
  onCommit: (band: number, db: number) => void;
}

// One band: drawn again only when its own value changes, as a drag moves one band at a time.
const EqualizerBand = memo(function EqualizerBand({ band, hz, db, disabled, onMove, onCommit }: BandProps) {
  const t = useTranslator(equalizerPrefix);
  const gainText = useGainText(equalizerPrefix);
  const frequency = bandLabel(hz);
  return (
    <div className="flex min-w-0 flex-col items-center gap-2 text-xs">
      <span className="tabular-nums text-muted-foreground">{gainText(db)}</span>
      <GainSlider
        zuno="equalizer-band"
        label={t("band_label", { frequency })}
        value={db}
        text={gainText(db)}
        disabled={disabled}
        onValueChange={(value) => onMove(band, value)}
        onValueCommit={(value) => onCommit(band, value)}
      />
      <span className="whitespace-nowrap font-medium">{frequency}</span>
    </div>
  );
});
