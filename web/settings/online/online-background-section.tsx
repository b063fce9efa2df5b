// Background lookups: switched on only through the core's own question, and whether they wait
// while music plays. Disabled while online access is off.
import { useTranslator } from "../../i18n/translate";
import { SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import { useOnlineConsent } from "./use-online-consent";

const prefix = "components.online_settings.features";

export function OnlineBackgroundSection() {
  const t = useTranslator(prefix);
  const online = useSettingsGroup("online", "components.online_settings");
  const consent = useOnlineConsent("background");
  const enabled = online.value?.enabled === true;
  const background = online.value?.background === true;

  const onSwitch = (on: boolean) => {
    if (consent.running) return;
    if (on) consent.ask();
    else online.save({ background: false });
  };

  return (
    <SettingsSection id="online_background">
      <fieldset data-zuno="online-background" disabled={!enabled} className="divide-y divide-border">
        <SwitchSettingRow
          label={t("background.label")}
          description={t("background.description")}
          zuno="online-background-switch"
          disabled={!enabled}
          checked={background}
          onCheckedChange={onSwitch}
        />
        <SwitchSettingRow
          label={t("background_idle.label")}
          description={t("background_idle.description")}
          zuno="online-background-idle-switch"
          disabled={!enabled || !background}
          checked={online.value?.backgroundIdleOnly ?? true}
          onCheckedChange={(backgroundIdleOnly) => online.save({ backgroundIdleOnly })}
        />
      </fieldset>
    </SettingsSection>
  );
}
