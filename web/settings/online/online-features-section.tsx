// What Zuno may look up: one switch per online feature, each saying what it sends, and the
// switch that accepts confident tag matches. The field set is disabled while online access is off.
import { useTranslator } from "../../i18n/translate";
import { SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import { onlineFeatureKeys, type OnlineFeatureKey } from "./online-state";

const prefix = "components.online_settings.features";

const catalogueName: Record<OnlineFeatureKey, string> = {
  lyrics: "lyrics",
  covers: "covers",
  artistInfo: "artist_info",
  tagMatching: "tag_matching",
};

export function OnlineFeaturesSection() {
  const t = useTranslator(prefix);
  const online = useSettingsGroup("online", "components.online_settings");
  const enabled = online.value?.enabled === true;
  return (
    <SettingsSection id="online_features">
      <fieldset data-zuno="online-features" disabled={!enabled} className="divide-y divide-border">
        {onlineFeatureKeys.map((key) => (
          <SwitchSettingRow
            key={key}
            label={t(`${catalogueName[key]}.label`)}
            description={t(`${catalogueName[key]}.description`)}
            zuno="online-feature-switch"
            feature={key}
            disabled={!enabled}
            checked={online.value?.[key] === true}
            onCheckedChange={(on) => online.save({ [key]: on })}
          />
        ))}
        <SwitchSettingRow
          label={t("auto_accept.label")}
          description={t("auto_accept.description")}
          zuno="online-auto-accept-switch"
          disabled={!enabled || online.value?.tagMatching !== true}
          checked={online.value?.autoAcceptMatches ?? false}
          onCheckedChange={(autoAcceptMatches) => online.save({ autoAcceptMatches })}
        />
      </fieldset>
      {online.loaded && !enabled && <p className="pt-3 text-sm text-muted-foreground">{t("needs_master")}</p>}
      <p className="py-3 text-xs text-muted-foreground">{t("never")}</p>
    </SettingsSection>
  );
}
