// Library radio: keep playing similar tracks from the library when the queue ends.
import { useTranslator } from "../../i18n/translate";
import { SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";

const prefix = "components.library_radio_settings";

export function RadioSection() {
  const t = useTranslator(prefix);
  const playback = useSettingsGroup("playback", prefix, { showPending: false });
  return (
    <SettingsSection id="radio">
      <SwitchSettingRow
        label={t("label")}
        description={t("description")}
        zuno="library-radio-switch"
        disabled={!playback.loaded}
        checked={playback.value?.autoplayWhenQueueEnds ?? false}
        onCheckedChange={(autoplayWhenQueueEnds) => playback.save({ autoplayWhenQueueEnds })}
      />
    </SettingsSection>
  );
}
