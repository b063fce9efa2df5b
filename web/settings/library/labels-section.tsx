// Labels: a form that makes a label with the next colour, then every label with its dot, its
// name (renamed on leaving the field), the nine colour swatches, its usage and a delete that
// asks first. Everything goes through the label actions, which report failures and refresh
// the list.
import { useState, type FormEvent } from "react";

import { useLabelActions, type LabelActions } from "../../collections/label-actions";
import { labelBackground, labelColors, nextLabelColor } from "../../collections/label-colors";
import { LabelDot } from "../../collections/label-dot";
import { useLabels } from "../../collections/label-queries";
import { formatNumber } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { Button } from "../../ui/button";
import { cn } from "../../ui/cn";
import { Input } from "../../ui/input";
import { SettingsSection } from "../settings-section";
import { LabelDelete } from "./label-delete";
import { LabelNameField } from "./label-name-field";
import type { LabelDto } from "../../ipc/generated/wire-types";

const prefix = "components.library_settings.labels";
const nameLimit = 40;

function LabelRow({ label, actions }: { label: LabelDto; actions: LabelActions }) {
  const t = useTranslator(prefix);
  return (
    <li data-zuno-part="label" className="flex flex-wrap items-center gap-x-4 gap-y-2 py-3">
      <LabelDot color={label.color} />
      {/* A new name from the core starts the field afresh. */}
      <LabelNameField key={label.name} label={label} actions={actions} />
      <div role="group" aria-label={t("color_legend", { name: label.name })} className="flex items-center gap-1">
        {labelColors.map((color) => (
          <button
            key={color}
            type="button"
            data-zuno-part="swatch"
            aria-label={t(`colors.${color}`)}
            aria-pressed={label.color === color}
            onClick={() => {
              if (label.color !== color) void actions.update(label.id, { color });
            }}
            className={cn(
              "size-5 rounded-full ring-offset-2 ring-offset-background focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
              labelBackground[color],
              label.color === color && "ring-2 ring-foreground",
            )}
          />
        ))}
      </div>
      <span className="text-xs text-muted-foreground">
        {t("usage_tracks", { count: label.trackCount, formattedCount: formatNumber(label.trackCount) })} ·{" "}
        {t("usage_albums", { count: label.albumCount, formattedCount: formatNumber(label.albumCount) })}
      </span>
      <LabelDelete label={label} onDelete={() => actions.remove(label.id)} />
    </li>
  );
}

export function LabelsSection() {
  const t = useTranslator(prefix);
  const labels = useLabels();
  const actions = useLabelActions();
  const [name, setName] = useState("");
  const list = labels.data;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const trimmed = name.trim();
    if (trimmed === "") return;
    if (await actions.create(trimmed, nextLabelColor(list?.length ?? 0))) setName("");
  };

  return (
    <SettingsSection id="labels">
      <form onSubmit={(event) => void submit(event)} className="flex items-center gap-2 py-3">
        <Input aria-label={t("new_label")} placeholder={t("new_placeholder")} maxLength={nameLimit} value={name} onChange={(event) => setName(event.target.value)} className="flex-1" />
        <Button type="submit" disabled={name.trim() === ""}>
          {t("add")}
        </Button>
      </form>
      {labels.isError ? (
        <p role="alert" className="py-3 text-sm">
          {t("load_failed")}
        </p>
      ) : list === undefined ? null : list.length === 0 ? (
        <div data-zuno="label-settings" className="py-3">
          <p data-zuno-part="empty" className="text-sm text-muted-foreground">
            {t("empty")}
          </p>
        </div>
      ) : (
        <ul data-zuno="label-settings" aria-label={t("list_label")} className="divide-y divide-border">
          {list.map((label) => (
            <LabelRow key={label.id} label={label} actions={actions} />
          ))}
        </ul>
      )}
    </SettingsSection>
  );
}
