// Listening history: the private session, during which nothing played is recorded.
import { useTranslator } from "../../i18n/translate";
import { SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";

const prefix = "components.private_session_settings";

export function HistorySection() {
  const t = useTranslator(prefix);
  const playback = useSettingsGroup("playback", prefix, { showPending: false });
  return (
    <SettingsSection id="history">
      <SwitchSettingRow
        label={t("label")}
        description={t("description")}
        zuno="private-session-switch"
        disabled={!playback.loaded}
        checked={playback.value?.privateSession ?? false}
        onCheckedChange={(privateSession) => playback.save({ privateSession })}
      />
    </SettingsSection>
  );
}
