// Setup: opens the first-run wizard again in its rerun mode. The button keeps its own text as
// its name; the row's label and description only describe it.
import { useTranslator } from "../../i18n/translate";
import { onboardingStore } from "../../ipc/onboarding-store";
import { Button } from "../../ui/button";
import { SettingRow } from "../setting-row";
import { SettingsSection } from "../settings-section";

const prefix = "components.setup_settings";

export function SetupSection() {
  const t = useTranslator(prefix);
  return (
    <SettingsSection id="setup">
      <SettingRow label={t("run_label")} description={t("run_hint")}>
        {({ describedBy }) => (
          <Button aria-describedby={describedBy} variant="outline" onClick={() => onboardingStore.getState().rerunSetup()}>
            {t("run")}
          </Button>
        )}
      </SettingRow>
    </SettingsSection>
  );
}
