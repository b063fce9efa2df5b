// Filtering a list by labels: a pill per chosen label with its own remove button, and a menu of
// every label to check or uncheck. The caller owns the selection; this only reports the new one.
// Without any label nothing is drawn.
import { Tag, X } from "lucide-react";

import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import { DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from "../ui/dropdown-menu";
import { MenuCheckboxItem } from "../ui/menu";
import { LabelDot } from "./label-dot";
import { useLabels } from "./label-queries";
import type { LabelDto } from "../ipc/generated/wire-types";

export interface LabelFilterProps {
  selected: readonly number[];
  onChange: (ids: number[]) => void;
  /** Whether the filter can be used now; when not, the button is disabled and no pill is shown. */
  available?: boolean;
  /** Whether the chosen labels show as pills beside the button. */
  chips?: boolean;
  className?: string;
}

/** The selection with `id` taken out when it is in, appended at the end when it is not. */
export function toggleLabel(selected: readonly number[], id: number): number[] {
  return selected.includes(id) ? selected.filter((other) => other !== id) : [...selected, id];
}

export function LabelFilter({ selected, onChange, available = true, chips = true, className }: LabelFilterProps) {
  const t = useTranslator("components.labels.filter");
  const labels = useLabels().data ?? [];
  if (labels.length === 0) return null;
  const chosen = new Set(selected);
  const shown: LabelDto[] = available && chips ? labels.filter((label) => chosen.has(label.id)) : [];
  const active = labels.some((label) => chosen.has(label.id));
  return (
    <div data-zuno="label-filter" className={cn("flex flex-wrap items-center gap-1.5", className)}>
      {shown.map((label) => (
        <span key={label.id} data-zuno-part="chip" className="inline-flex h-8 items-center gap-1.5 rounded-full border border-border pl-3 pr-1 text-sm">
          <LabelDot color={label.color} />
          <span className="max-w-32 truncate">{label.name}</span>
          <button
            type="button"
            aria-label={t("remove_chip", { name: label.name })}
            onClick={() => onChange(selected.filter((id) => id !== label.id))}
            className="inline-flex size-6 items-center justify-center rounded-full hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
          >
            <X size={12} aria-hidden="true" />
          </button>
        </span>
      ))}
      <DropdownMenu>
        <DropdownMenuTrigger>
          <Button
            data-zuno-part="menu-button"
            variant={active ? "secondary" : "outline"}
            size="sm"
            disabled={!available}
            icon={<Tag size={14} aria-hidden="true" />}
            className={cn(active && "border border-primary")}
          >
            {t("button")}
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent label={t("menu_label")}>
          {labels.map((label) => (
            <MenuCheckboxItem key={label.id} checked={chosen.has(label.id)} onCheckedChange={() => onChange(toggleLabel(selected, label.id))}>
              <span className="inline-flex items-center gap-2">
                <LabelDot color={label.color} />
                {label.name}
              </span>
            </MenuCheckboxItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
    </div>
  );
}
