// The output device popover's button: it names the device in use (or its loss) and opens the
// panel (its own module, see later-panels) with a radio group of "System default" and each
// connected device. Choosing one writes the whole `audio` settings group and the core switches
// the sound there; a refused write puts the group back and names the device in a toast. The list,
// its updates and the write live here, so they outlive the panel.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { AudioLines, TriangleAlert } from "lucide-react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { mergeIntoCachedGroup, settingsQueryOptions, updateSettingsOptions } from "../ipc/settings-query";
import { Popover, PopoverTrigger } from "../ui/popover";
import { error as errorToast } from "../ui/toast-store";
import { OutputDevicePanel } from "./later-panels";
import { useOutputDevices } from "./output-devices-query";
import type { Settings } from "../ipc/generated/wire-types";

function useChooseDevice(): (device: string | null) => void {
  const t = useTranslator("components.output_device_picker");
  const client = useQueryClient();
  const write = useMutation({ ...updateSettingsOptions(client), meta: { suppressErrorToast: true } });
  return (device) => {
    const value = mergeIntoCachedGroup(client, "audio", { outputDevice: device });
    if (value === undefined) return;
    write.mutate(
      { group: "audio", value },
      { onError: () => errorToast(t("save_failed", { device: device ?? t("system_default") })) },
    );
  };
}

// The stored device alone: the player bar is not drawn again for other settings (an equaliser
// drag saves the audio group several times a second).
const chosenDevice = (settings: Settings) => settings.audio?.outputDevice ?? null;

export function OutputDevicePicker() {
  const t = useTranslator("components.output_device_picker");
  const lost = useStore(playerStore, (s) => s.outputLost);
  const current = useStore(playerStore, (s) => s.outputDevice);
  const chosen = useQuery({ ...settingsQueryOptions(), select: chosenDevice }).data ?? null;
  const list = useOutputDevices();
  const choose = useChooseDevice();
  const label = lost ? t("button_label_lost") : current ? t("button_label", { device: current }) : t("button_label_none");

  return (
    <Popover>
      <PopoverTrigger>
        <button
          type="button"
          data-zuno="output-device-button"
          data-lost={lost || undefined}
          aria-label={label}
          title={t("button_title")}
          className="inline-flex size-8 items-center justify-center rounded-md text-player-foreground hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
        >
          {lost ? <TriangleAlert className="size-4 text-destructive" aria-hidden /> : <AudioLines className="size-4" aria-hidden />}
        </button>
      </PopoverTrigger>
      <OutputDevicePanel lost={lost} chosen={chosen} list={list} choose={choose} />
    </Popover>
  );
}
