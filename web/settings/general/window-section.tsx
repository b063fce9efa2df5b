// Window: the frame, where its buttons go, closing to the tray, starting hidden and at login. The
// buttons' side means nothing with the system's frame, so that switch is disabled then but keeps
// its stored value.
import { useTranslator } from "../../i18n/translate";
import { SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import type { GeneralSettings } from "../../ipc/generated/wire-types";

const prefix = "components.window_settings";

type WindowKey = "nativeTitleBar" | "windowControlsLeft" | "closeToTray" | "startMinimized" | "launchAtLogin";

const rows: readonly { key: WindowKey; text: string; zuno: string }[] = [
  { key: "nativeTitleBar", text: "native", zuno: "native-title-bar-switch" },
  { key: "windowControlsLeft", text: "left", zuno: "window-controls-left-switch" },
  { key: "closeToTray", text: "close_to_tray", zuno: "close-to-tray-switch" },
  { key: "startMinimized", text: "start_minimized", zuno: "start-minimized-switch" },
  { key: "launchAtLogin", text: "launch_at_login", zuno: "launch-at-login-switch" },
];

export function WindowSection() {
  const t = useTranslator(prefix);
  const general = useSettingsGroup("general", prefix);
  const nativeTitleBar = general.value?.nativeTitleBar ?? false;
  return (
    <SettingsSection id="window">
      {rows.map(({ key, text, zuno }) => (
        <SwitchSettingRow
          key={key}
          label={t(`${text}_label`)}
          description={t(`${text}_description`)}
          zuno={zuno}
          disabled={!general.loaded || (key === "windowControlsLeft" && nativeTitleBar)}
          checked={general.value?.[key] ?? false}
          onCheckedChange={(checked) => general.save({ [key]: checked } as Partial<GeneralSettings>)}
        />
      ))}
    </SettingsSection>
  );
}
