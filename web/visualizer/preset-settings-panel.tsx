// The settings of one style: a row per schema entry (a slider, a switch or a select), each
// change stored at once, and a reset to the style's defaults.
import { useTranslator } from "../i18n/translate";
import { SettingRow } from "../settings/setting-row";
import { Switch } from "../shortcuts/switch";
import { Button } from "../ui/button";
import { Select } from "../ui/select";
import { Slider } from "../ui/slider";
import { useVisualizerPresetSettings } from "./use-visualizer-preset-settings";
import type { PresetSettingEntry, PresetSettingValue, VisualizerPreset } from "./preset-types";

export interface PresetSettingsPanelProps {
  preset: VisualizerPreset;
}

function SettingControl({ entry, value, onChange, id, describedBy }: { entry: PresetSettingEntry; value: PresetSettingValue; onChange: (value: PresetSettingValue) => void; id: string; describedBy: string | undefined }) {
  const t = useTranslator();
  switch (entry.type) {
    case "range": {
      const number = typeof value === "number" ? value : entry.default;
      return (
        <div className="flex w-56 items-center gap-3">
          <Slider
            aria-label={t(entry.labelKey)}
            value={number}
            min={entry.min}
            max={entry.max}
            step={entry.step}
            ariaValueText={String(number)}
            onValueChange={onChange}
            className="flex-1"
          />
          <span id={id} data-zuno-part="value" className="w-12 text-right text-sm tabular-nums text-muted-foreground">
            {number}
            {entry.unit ?? ""}
          </span>
        </div>
      );
    }
    case "toggle":
      return <Switch id={id} aria-describedby={describedBy} checked={value === true} onCheckedChange={onChange} />;
    case "select":
      return (
        <Select
          id={id}
          aria-describedby={describedBy}
          value={typeof value === "string" ? value : entry.default}
          options={entry.options.map((option) => ({ value: option.value, label: t(option.labelKey) }))}
          onValueChange={onChange}
          className="w-56"
        />
      );
  }
}

export function PresetSettingsPanel({ preset }: PresetSettingsPanelProps) {
  const t = useTranslator("components.visualizer_presets");
  const label = useTranslator();
  const { settings, set, reset } = useVisualizerPresetSettings(preset);
  return (
    <div data-zuno="preset-settings" data-zuno-preset={preset.id} className="space-y-1">
      {preset.schema.length === 0 ? (
        <p className="text-sm text-muted-foreground">{t("no_settings")}</p>
      ) : (
        <>
          {preset.schema.map((entry) => (
            <SettingRow key={entry.key} label={label(entry.labelKey)}>
              {({ id, describedBy }) => <SettingControl entry={entry} value={settings[entry.key] ?? entry.default} onChange={(value) => set(entry.key, value)} id={id} describedBy={describedBy} />}
            </SettingRow>
          ))}
          <Button variant="outline" size="sm" onClick={reset}>
            {t("reset_settings")}
          </Button>
        </>
      )}
    </div>
  );
}
