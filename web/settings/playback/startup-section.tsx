// On startup: what the program does with the last session's queue.
import { useTranslator } from "../../i18n/translate";
import { SelectSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";

const prefix = "components.resume_on_start_settings";

const choices = ["restore_paused", "autoplay", "off"] as const;

export function StartupSection() {
  const t = useTranslator(prefix);
  const playback = useSettingsGroup("playback", prefix, { showPending: false });
  return (
    <SettingsSection id="startup">
      <SelectSettingRow
        label={t("label")}
        zuno="resume-on-start-select"
        disabled={!playback.loaded}
        value={playback.value?.resumeOnStart ?? "restore_paused"}
        options={choices.map((value) => ({ value, label: t(`options.${value}`) }))}
        onValueChange={(choice) => {
          const resumeOnStart = choices.find((known) => known === choice);
          if (resumeOnStart !== undefined) playback.save({ resumeOnStart });
        }}
      />
    </SettingsSection>
  );
}
