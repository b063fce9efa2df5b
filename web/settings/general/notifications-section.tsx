// Notifications: a desktop notification when the track changes.
import { useTranslator } from "../../i18n/translate";
import { SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";

const prefix = "components.notification_settings";

export function NotificationsSection() {
  const t = useTranslator(prefix);
  const general = useSettingsGroup("general", prefix);
  return (
    <SettingsSection id="notifications">
      <SwitchSettingRow
        label={t("label")}
        description={t("description")}
        zuno="notifications-switch"
        disabled={!general.loaded}
        checked={general.value?.notifyOnTrackChange ?? false}
        onCheckedChange={(notifyOnTrackChange) => general.save({ notifyOnTrackChange })}
      />
    </SettingsSection>
  );
}
