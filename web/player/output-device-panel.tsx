// The output device popover's panel: a radio group of "System default" and each connected
// device, with what the list's state or the chosen device's absence needs said.
import { Check } from "lucide-react";
import { useRef } from "react";

import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import { PopoverContent } from "../ui/popover";
import { useRovingFocus } from "../ui/roving-focus";
import { devicePanelMessages } from "./device-panel-messages";
import type { OutputDevices } from "./output-devices-query";

interface DeviceRow {
  value: string | null;
  name: string;
  detail: string | null;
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

export interface OutputDevicePanelProps {
  lost: boolean;
  chosen: string | null;
  list: OutputDevices;
  choose: (device: string | null) => void;
}

export function OutputDevicePanel({ lost, chosen, list, choose }: OutputDevicePanelProps) {
  const t = useTranslator("components.output_device_picker");
  const { devices, isPending, isError, reload } = list;
  const messages = devicePanelMessages({ lost, isPending, isError, devices, chosen });
  const systemDefault = devices.find((device) => device.isDefault)?.name ?? null;
  const rows: DeviceRow[] = [
    { value: null, name: t("system_default"), detail: systemDefault },
    ...devices.map((device) => ({ value: device.name, name: device.name, detail: device.isDefault ? t("current_default") : null })),
  ];
  return (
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
  );
}
