// Compact player: which one the toggle opens, and how the compact players behave. Only stored
// here; the compact players and the core read them.
import { useTranslator } from "../../i18n/translate";
import { SelectSettingRow, SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import type { GeneralSettings } from "../../ipc/generated/wire-types";

const prefix = "components.compact_settings";

const starts = ["last_used", "bar", "square", "strip", "visualizer"] as const;

type CompactKey = "compactAlwaysOnTop" | "compactShowLyric" | "compactShowVisualizer" | "compactSnapToCorner";

const switches: readonly { key: CompactKey; text: string; zuno: string; fallback: boolean }[] = [
  { key: "compactAlwaysOnTop", text: "always_on_top", zuno: "compact-always-on-top-switch", fallback: true },
  { key: "compactShowLyric", text: "lyric", zuno: "compact-show-lyric-switch", fallback: true },
  { key: "compactShowVisualizer", text: "visualizer", zuno: "compact-show-visualizer-switch", fallback: false },
  { key: "compactSnapToCorner", text: "snap", zuno: "compact-snap-switch", fallback: false },
];

export function CompactSection() {
  const t = useTranslator(prefix);
  const general = useSettingsGroup("general", prefix);
  const start = general.value?.compactStart;
  return (
    <SettingsSection id="compact">
      <SelectSettingRow
        label={t("start_label")}
        description={t("start_description")}
        zuno="compact-start-select"
        disabled={!general.loaded}
        value={start ?? "last_used"}
        options={starts.map((value) => ({ value, label: t(`start_options.${value}`) }))}
        onValueChange={(choice) => {
          const compactStart = starts.find((known) => known === choice);
          if (compactStart !== undefined) general.save({ compactStart });
        }}
      />
      {switches.map(({ key, text, zuno, fallback }) => (
        <SwitchSettingRow
          key={key}
          label={t(`${text}_label`)}
          description={t(`${text}_description`)}
          zuno={zuno}
          disabled={!general.loaded}
          checked={general.value?.[key] ?? fallback}
          onCheckedChange={(checked) => general.save({ [key]: checked } as Partial<GeneralSettings>)}
        />
      ))}
    </SettingsSection>
  );
}
