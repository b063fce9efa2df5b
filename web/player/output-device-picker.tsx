// The output device popover: a radio group of "System default" and each connected device.
// Choosing one writes the whole `audio` settings group and the core switches the sound there;
// a refused write puts the group back and names the device in a toast.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { AudioLines, Check, TriangleAlert } from "lucide-react";
import { useRef } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { mergeIntoCachedGroup, settingsQueryOptions, updateSettingsOptions } from "../ipc/settings-query";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import { Popover, PopoverContent, PopoverTrigger } from "../ui/popover";
import { useRovingFocus } from "../ui/roving-focus";
import { error as errorToast } from "../ui/toast-store";
import { devicePanelMessages } from "./device-panel-messages";
import { useOutputDevices } from "./output-devices-query";
import type { Settings } from "../ipc/generated/wire-types";

interface DeviceRow {
  value: string | null;
  name: string;
  detail: string | null;
}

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

function DeviceList({ rows, chosen, onChoose, label }: { rows: DeviceRow[]; chosen: string | null; onChoose: (value: string | null) => void; label: string }) {
  const list = useRef<HTMLDivElement>(null);
  const onKeyDown = useRovingFocus(list, { itemSelector: "[data-zuno-part=device]", typeahead: true });
  const tabStop = rows.some((row) => row.value === chosen) ? chosen : rows[0]?.value;
  return (
    <div ref={list} role="radiogroup" aria-label={label} data-zuno-part="list" className="flex flex-col gap-0.5" onKeyDown={onKeyDown}>
      {rows.map((row) => {
        const checked = row.value === chosen;
        return (
          <button
            key={row.value ?? ""}
            type="button"
            role="radio"
            data-zuno-part="device"
            aria-checked={checked}
            tabIndex={row.value === tabStop ? 0 : -1}
            onClick={() => {
              if (!checked) onChoose(row.value);
            }}
            className="flex items-center gap-2 rounded-md px-2 py-1.5 text-start text-sm hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
          >
            <span className="flex size-4 shrink-0 items-center justify-center">{checked && <Check className="size-4" aria-hidden />}</span>
            <span className="min-w-0">
              <span className="block truncate">{row.name}</span>
              {row.detail && <span className="block truncate text-xs text-muted-foreground">{row.detail}</span>}
            </span>
          </button>
        );
      })}
    </div>
  );
}

// The stored device alone: the player bar is not drawn again for other settings (an equaliser
// drag saves the audio group several times a second).
const chosenDevice = (settings: Settings) => settings.audio?.outputDevice ?? null;

export function OutputDevicePicker() {
  const t = useTranslator("components.output_device_picker");
  const lost = useStore(playerStore, (s) => s.outputLost);
  const current = useStore(playerStore, (s) => s.outputDevice);
  const chosen = useQuery({ ...settingsQueryOptions(), select: chosenDevice }).data ?? null;
  const { devices, isPending, isError, reload } = useOutputDevices();
  const choose = useChooseDevice();
  const messages = devicePanelMessages({ lost, isPending, isError, devices, chosen });
  const systemDefault = devices.find((device) => device.isDefault)?.name ?? null;
  const rows: DeviceRow[] = [
    { value: null, name: t("system_default"), detail: systemDefault },
    ...devices.map((device) => ({ value: device.name, name: device.name, detail: device.isDefault ? t("current_default") : null })),
  ];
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
      <PopoverContent side="top" align="end" label={t("panel_label")} className="w-72 space-y-2">
        {messages.lostNotice && (
          <>
            <p className="text-xs text-destructive">{t("lost_hint")}</p>
            <span role="status" className="sr-only">
              {t("lost_hint")}
            </span>
          </>
        )}
        {messages.list === "loading" && <p className="text-sm text-muted-foreground">{t("loading")}</p>}
        {messages.list === "failed" && (
          <div role="alert" className="space-y-2 text-sm">
            <p>{t("list_failed")}</p>
            <Button size="sm" variant="outline" onClick={reload}>
              {t("retry")}
            </Button>
          </div>
        )}
        {messages.list === "empty" && <p className="text-sm text-muted-foreground">{t("none_found")}</p>}
        {(messages.list === "list" || messages.list === "empty") && <DeviceList rows={rows} chosen={chosen} onChoose={choose} label={t("panel_label")} />}
        {messages.chosenNote && (
          <p className={cn("text-xs", messages.chosenNote === "waiting" ? "text-destructive" : "text-muted-foreground")}>
            {t(messages.chosenNote === "waiting" ? "chosen_waiting" : "chosen_missing", { device: chosen ?? "" })}
          </p>
        )}
      </PopoverContent>
    </Popover>
  );
}
