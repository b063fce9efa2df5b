// Equalizer: the switch, the preset, ten band sliders and "Reset to flat". Moving a band of a
// built-in preset saves the user's version in a custom slot (the edit's rules are in
// use-equalizer-edit.ts). A drag draws the section again at every move: the switch, the preset
// and the reset button are drawn again only when their own values change, the bands only when
// their own gain does.
import { memo, useCallback, useMemo } from "react";

import { useTranslator } from "../../i18n/translate";
import { Button } from "../../ui/button";
import { SelectSettingRow, SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import type { AudioSettings } from "../../ipc/generated/wire-types";
import { equalizerBandsHz, equalizerPresets, isEqualizerPreset, type EqualizerPreset } from "./equalizer-curves";
import { bandLabel } from "./gain-text";
import { GainSlider, useGainText } from "./gain-slider";
import { equalizerPrefix, useEqualizerEdit } from "./use-equalizer-edit";

export function EqualizerSection() {
  const audio = useSettingsGroup("audio", equalizerPrefix, { showPending: false });
  const edit = useEqualizerEdit(audio.value, audio.save);
  const disabled = !audio.loaded;
  return (
    <SettingsSection id="equalizer">
      <EqualizerSwitch checked={audio.value?.eqEnabled ?? false} disabled={disabled} save={audio.save} />
      <PresetSelect preset={edit.preset} disabled={disabled} choose={edit.choose} />
      <EqualizerBands curve={edit.curve} disabled={disabled} onMove={edit.move} onCommit={edit.commit} />
      <ResetButton preset={edit.preset} disabled={disabled} choose={edit.choose} />
    </SettingsSection>
  );
}

type Save = (change: Partial<AudioSettings>) => boolean;
type Choose = (preset: EqualizerPreset) => void;

const EqualizerSwitch = memo(function EqualizerSwitch({ checked, disabled, save }: { checked: boolean; disabled: boolean; save: Save }) {
  const t = useTranslator(equalizerPrefix);
  const onCheckedChange = useCallback((eqEnabled: boolean) => void save({ eqEnabled }), [save]);
  return (
    <SwitchSettingRow
      label={t("enabled_label")}
      description={t("enabled_description")}
      zuno="equalizer-switch"
      disabled={disabled}
      checked={checked}
      onCheckedChange={onCheckedChange}
    />
  );
});

const PresetSelect = memo(function PresetSelect({ preset, disabled, choose }: { preset: EqualizerPreset; disabled: boolean; choose: Choose }) {
  const t = useTranslator(equalizerPrefix);
  const options = useMemo(() => equalizerPresets.map((value) => ({ value, label: t(`presets.${value}`) })), [t]);
  return (
    <SelectSettingRow
      label={t("preset_label")}
      description={t("preset_hint")}
      zuno="equalizer-preset-select"
      disabled={disabled}
      value={preset}
      options={options}
      onValueChange={(choice) => {
        if (isEqualizerPreset(choice)) choose(choice);
      }}
    />
  );
});

interface BandsProps {
  curve: readonly number[];
  disabled: boolean;
  onMove: (band: number, db: number) => void;
  onCommit: (band: number, db: number) => void;
}

function EqualizerBands({ curve, disabled, onMove, onCommit }: BandsProps) {
  const t = useTranslator(equalizerPrefix);
  return (
    <fieldset data-zuno="equalizer-bands" disabled={disabled} className="py-4">
      <legend className="sr-only">{t("bands_label")}</legend>
      <div className="grid grid-cols-10 gap-2">
        {equalizerBandsHz.map((hz, band) => (
          <EqualizerBand key={hz} band={band} hz={hz} db={curve[band] ?? 0} disabled={disabled} onMove={onMove} onCommit={onCommit} />
        ))}
      </div>
    </fieldset>
  );
}

const ResetButton = memo(function ResetButton({ preset, disabled, choose }: { preset: EqualizerPreset; disabled: boolean; choose: Choose }) {
  const t = useTranslator(equalizerPrefix);
  return (
    <div className="flex justify-end py-3">
      <Button data-zuno="equalizer-reset" variant="outline" size="sm" disabled={disabled || preset === "flat"} onClick={() => choose("flat")}>
        {t("reset")}
      </Button>
    </div>
  );
});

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
