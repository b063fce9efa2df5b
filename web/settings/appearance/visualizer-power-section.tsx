// Visualizer performance: the frame rate and the power saver of the `appearance` group. While
// the saver is on the rate select shows 30 frames a second, disabled, and the stored rate stays
// as it is, to show again when the saver is off.
import { useTranslator } from "../../i18n/translate";
import { SelectSettingRow, SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import type { VisualizerFps } from "../../ipc/generated/wire-types";

const prefix = "components.visualizer_power_settings";

const rates: readonly VisualizerFps[] = ["display", "sixty", "thirty"];

const isRate = (value: unknown): value is VisualizerFps => rates.includes(value as VisualizerFps);

export function VisualizerPowerSection() {
  const t = useTranslator(prefix);
  const appearance = useSettingsGroup("appearance", prefix);
  const saver = appearance.value?.visualizerPowerSaver === true;
  const stored = appearance.value?.visualizerFps;
  return (
    <SettingsSection id="visualizer_power" skipOffscreen>
      <SelectSettingRow
        label={t("rate_title")}
        description={t(saver ? "rate_set_by_saver" : "rate_description")}
        zuno="visualizer-fps-select"
        disabled={!appearance.loaded || saver}
        value={saver ? "thirty" : isRate(stored) ? stored : "display"}
        options={rates.map((rate) => ({ value: rate, label: t(`rate_${rate}`) }))}
        onValueChange={(value) => appearance.save({ visualizerFps: value as VisualizerFps })}
      />
      <SwitchSettingRow
        label={t("saver_title")}
        description={t("saver_description")}
        zuno="visualizer-power-saver-switch"
        disabled={!appearance.loaded}
        checked={saver}
        onCheckedChange={(visualizerPowerSaver) => appearance.save({ visualizerPowerSaver })}
      />
      <p data-zuno-part="power-note" className="py-3 text-sm text-muted-foreground">
        {t("power_note")}
      </p>
    </SettingsSection>
  );
}
