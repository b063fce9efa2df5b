// The two row kinds most sections are made of: a switch row and a select row, each a setting row
// whose control carries the section's marker.
import type { ReactNode } from "react";

import { Switch } from "../shortcuts/switch";
import { Select, type SelectOption } from "../ui/select";
import { SettingRow } from "./setting-row";

interface RowText {
  label: ReactNode;
  description?: ReactNode;
  zuno?: string;
  disabled: boolean;
}

export function SwitchSettingRow({
  label,
  description,
  zuno,
  feature,
  disabled,
  checked,
  onCheckedChange,
}: RowText & { feature?: string; checked: boolean; onCheckedChange: (checked: boolean) => void }) {
  return (
    <SettingRow label={label} description={description}>
      {({ id, describedBy }) => (
        <Switch id={id} aria-describedby={describedBy} zuno={zuno} data-feature={feature} disabled={disabled} checked={checked} onCheckedChange={onCheckedChange} />
      )}
    </SettingRow>
  );
}

export function SelectSettingRow({
  label,
  description,
  zuno,
  disabled,
  value,
  options,
  onValueChange,
}: RowText & { value: string; options: readonly SelectOption[]; onValueChange: (value: string) => void }) {
  return (
    <SettingRow label={label} description={description}>
      {({ id, describedBy }) => <Select id={id} aria-describedby={describedBy} zuno={zuno} disabled={disabled} value={value} options={options} onValueChange={onValueChange} className="w-56" />}
    </SettingRow>
  );
}
