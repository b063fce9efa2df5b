// Graphics (Linux only): the web view's DMA-BUF renderer workaround, read by the core at its next
// start. It shows the cached value only, never a save in flight.
import { useQuery } from "@tanstack/react-query";

import { useTranslator } from "../../i18n/translate";
import { appInfoQueryOptions } from "../app-info-query";
import { SelectSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";

const prefix = "components.graphics_settings";

const choices = ["auto", "always", "never"] as const;

export function GraphicsSection() {
  const t = useTranslator(prefix);
  const os = useQuery(appInfoQueryOptions()).data?.os;
  const advanced = useSettingsGroup("advanced", prefix, { showPending: false });
  if (os !== "linux") return null;
  const stored = advanced.value?.webkitDmabufWorkaround;
  return (
    <SettingsSection id="graphics">
      <SelectSettingRow
        label={t("label")}
        description={t("description")}
        disabled={!advanced.loaded}
        value={stored ?? "auto"}
        options={choices.map((value) => ({ value, label: t(`option_${value}`) }))}
        onValueChange={(choice) => {
          const webkitDmabufWorkaround = choices.find((known) => known === choice);
          if (webkitDmabufWorkaround !== undefined) advanced.save({ webkitDmabufWorkaround });
        }}
      />
    </SettingsSection>
  );
}
