// Language: the interface language select. It shows the language of a save in flight at once; the
// page switches its texts when the settings change (the root follows `general.language`).
import { useTranslator } from "../../i18n/translate";
import { languageNames, supportedLanguages } from "../../i18n/languages";
import { SelectSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";

const prefix = "components.language_settings";
const options = supportedLanguages.map((language) => ({ value: language, label: languageNames[language], lang: language }));

export function LanguageSection() {
  const t = useTranslator(prefix);
  const general = useSettingsGroup("general", prefix);
  return (
    <SettingsSection id="language">
      <SelectSettingRow
        label={t("language_label")}
        zuno="language-select"
        disabled={!general.loaded}
        value={general.value?.language ?? "en"}
        options={options}
        onValueChange={(language) => general.save({ language })}
      />
    </SettingsSection>
  );
}
