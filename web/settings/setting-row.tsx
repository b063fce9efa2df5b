// One setting's line: its label, an optional description and the control, side by side or with
// the control below. The row makes the control's id and the description's id and hands both to
// the control, so the label and the description are announced with it.
import { useId, type ReactNode } from "react";

import { cn } from "../ui/cn";

export interface SettingRowControlIds {
  id: string;
  describedBy: string | undefined;
}

export interface SettingRowProps {
  label: ReactNode;
  description?: ReactNode;
  layout?: "inline" | "stacked";
  children: (ids: SettingRowControlIds) => ReactNode;
}

export function SettingRow({ label, description, layout = "inline", children }: SettingRowProps) {
  const base = useId();
  const id = `${base}control`;
  const describedBy = description === undefined ? undefined : `${base}description`;
  return (
    <div
      data-zuno="setting-row"
      data-layout={layout}
      className={cn("flex gap-3 py-3", layout === "inline" ? "flex-row items-center justify-between" : "flex-col")}
    >
      <div className="min-w-0 flex-1 space-y-1">
        <label data-zuno-part="label" id={`${base}label`} htmlFor={id} className="block text-sm font-medium">
          {label}
        </label>
        {description !== undefined && (
          <p data-zuno-part="description" id={describedBy} className="text-sm text-muted-foreground">
            {description}
          </p>
        )}
      </div>
      <div data-zuno-part="control" className={cn(layout === "inline" ? "shrink-0" : "w-full")}>
        {children({ id, describedBy })}
      </div>
    </div>
  );
}
