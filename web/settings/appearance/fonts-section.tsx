// Fonts: the interface, heading and monospace font, each a choice of the `appearance` group. The
// theming applies a stored choice at once; a failed save shows this section's toast.
import { useTranslator } from "../../i18n/translate";
import { SelectSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import type { AppearanceSettings, FontChoice } from "../../ipc/generated/wire-types";

const prefix = "components.font_settings";

type FontKey = "fontUi" | "fontDisplay" | "fontMono";

const textChoices: readonly FontChoice[] = ["theme", "system", "inter", "outfit"];
const monoChoices: readonly FontChoice[] = ["theme", "system", "jetbrains_mono"];

const rows: readonly { key: FontKey; text: string; choices: readonly FontChoice[] }[] = [
  { key: "fontUi", text: "ui", choices: textChoices },
  { key: "fontDisplay", text: "display", choices: textChoices },
  { key: "fontMono", text: "mono", choices: monoChoices },
];

export function FontsSection() {
  const t = useTranslator(prefix);
  const appearance = useSettingsGroup("appearance", prefix);
  return (
    <SettingsSection id="fonts" skipOffscreen>
      {rows.map(({ key, text, choices }) => (
        <SelectSettingRow
          key={key}
          label={t(`${text}_label`)}
          description={t(`${text}_hint`)}
          zuno="font-select"
          disabled={!appearance.loaded}
          value={appearance.value?.[key] ?? "theme"}
          options={choices.map((choice) => ({ value: choice, label: t(choice === "system" && key === "fontMono" ? "choice_system_mono" : `choice_${choice}`) }))}
          onValueChange={(value) => appearance.save({ [key]: value as FontChoice } as Partial<AppearanceSettings>)}
        />
      ))}
    </SettingsSection>
  );
}
