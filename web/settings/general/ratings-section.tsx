// Ratings: whether star ratings are shown (the appearance group).
import { useTranslator } from "../../i18n/translate";
import { SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";

const prefix = "components.ratings_settings";

export function RatingsSection() {
  const t = useTranslator(prefix);
  const appearance = useSettingsGroup("appearance", prefix);
  return (
    <SettingsSection id="ratings">
      <SwitchSettingRow
        label={t("label")}
        description={t("description")}
        zuno="ratings-switch"
        disabled={!appearance.loaded}
        checked={appearance.value?.showRatings ?? false}
        onCheckedChange={(showRatings) => appearance.save({ showRatings })}
      />
    </SettingsSection>
  );
}
