// Output device: the device (System default, the listed devices, and a stored one that is not
// connected), what happens when it goes away, and the buffer length. The list is the engine's,
// redrawn by every device change; a list that cannot be read offers "Try again".
import { memo } from "react";

import { useTranslator } from "../../i18n/translate";
import type { AudioSettings } from "../../ipc/generated/wire-types";
import { useOutputDevices } from "../../player/output-devices-query";
import { Button } from "../../ui/button";
import { SelectSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import { deviceOptions, selectedDeviceValue, storedDevice } from "./device-options";

const prefix = "components.output_device_settings";

const policies = ["pause", "follow_default"] as const;
const buffers = ["auto", "20", "50", "100", "200"] as const;

export function OutputDeviceSection() {
  const audio = useSettingsGroup("audio", prefix, { showPending: false });
  return (
    <OutputDeviceRows
      loaded={audio.loaded}
      stored={audio.value?.outputDevice}
      lost={audio.value?.onDeviceLost ?? "pause"}
      buffer={audio.value?.bufferMs ?? "auto"}
      save={audio.save}
    />
  );
}

interface RowsProps {
  loaded: boolean;
  stored: AudioSettings["outputDevice"] | undefined;
  lost: string;
  buffer: string;
  save: (change: Partial<AudioSettings>) => boolean;
}

// Drawn again only when one of its own settings changes, not for another key of the group (an
// equaliser drag writes the group several times a second).
const OutputDeviceRows = memo(function OutputDeviceRows({ loaded, stored, lost, buffer, save }: RowsProps) {
  const t = useTranslator(prefix);
  const list = useOutputDevices();
  const options = deviceOptions(list.devices, stored, {
    systemDefault: t("system_default"),
    isDefault: (device) => t("device_is_default", { device }),
    missing: (device) => t("device_missing", { device }),
  });
  return (
    <SettingsSection id="output_device">
      <SelectSettingRow
        label={t("device_label")}
        description={t("device_hint")}
        zuno="output-device-select"
        disabled={!loaded || list.isPending}
        value={selectedDeviceValue(stored)}
        options={options}
        onValueChange={(choice) => {
          const outputDevice = storedDevice(choice);
          if (outputDevice !== undefined) save({ outputDevice });
        }}
      />
      <SelectSettingRow
        label={t("lost_label")}
        description={t("lost_hint")}
        zuno="device-lost-select"
        disabled={!loaded}
        value={lost}
        options={[
          { value: "pause", label: t("lost_pause") },
          { value: "follow_default", label: t("lost_follow_default") },
        ]}
        onValueChange={(choice) => {
          const onDeviceLost = policies.find((known) => known === choice);
          if (onDeviceLost !== undefined) save({ onDeviceLost });
        }}
      />
      <SelectSettingRow
        label={t("buffer_label")}
        description={t("buffer_hint")}
        zuno="buffer-select"
        disabled={!loaded}
        value={buffer}
        options={buffers.map((value) => ({ value, label: value === "auto" ? t("buffer_auto") : t("buffer_ms", { count: Number(value) }) }))}
        onValueChange={(choice) => {
          const bufferMs = buffers.find((known) => known === choice);
          if (bufferMs !== undefined) save({ bufferMs });
        }}
      />
      {list.isPending && (
        <p role="status" className="py-3 text-sm text-muted-foreground">
          {t("loading")}
        </p>
      )}
      {list.isError && (
        <div role="alert" className="flex items-center justify-between gap-3 py-3 text-sm">
          <span>{t("list_failed")}</span>
          <Button variant="outline" size="sm" onClick={list.reload}>
            {t("retry")}
          </Button>
        </div>
      )}
    </SettingsSection>
  );
});
