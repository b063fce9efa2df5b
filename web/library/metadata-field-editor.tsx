// One field of the metadata dialog: its label, the "Edited" badge and Revert while tracks carry
// an edit of it, the input (or the compilation checkbox), the hint line and, for an invalid
// pending edit, its alert.
import { useId, type Ref } from "react";

import { formatNumber } from "../i18n/formatters";
import { useTranslator } from "../i18n/translate";
import type { MetadataFieldStateDto } from "../ipc/generated/wire-types";
import { Button } from "../ui/button";
import { Checkbox } from "../ui/checkbox";
import { Input } from "../ui/input";
import { fieldKind, hintParts, inputMaxLength, invalidReason, isMixed, valueText, type HintPart, type PendingEdit } from "./metadata-fields";

const prefix = "components.metadata_edit";

export interface MetadataFieldEditorProps {
  state: MetadataFieldStateDto;
  pending: PendingEdit | undefined;
  onEdit: (value: PendingEdit) => void;
  onRevert: () => void;
  /** The dialog edits one track (the badge then says just "Edited"). */
  single: boolean;
  busy: boolean;
  inputRef?: Ref<HTMLInputElement>;
}

export function MetadataFieldEditor({ state, pending, onEdit, onRevert, single, busy, inputRef }: MetadataFieldEditorProps) {
  const t = useTranslator(prefix);
  const id = useId();
  const hintId = `${id}-hint`;
  const alertId = `${id}-alert`;
  const kind = fieldKind(state.field);
  const label = t(`fields.${state.field}`);
  const mixed = isMixed(state);
  const invalid = pending === undefined ? null : invalidReason(state.field, pending);

  const hintText = (part: HintPart) => {
    switch (part.kind) {
      case "mixed":
        return t("mixed_hint");
      case "file":
        return t("file_value", { value: part.value === "" ? t("empty") : part.value });
      case "list":
        return t("list_hint");
    }
  };
  const hint = hintParts(state, pending).map(hintText).join(" · ");
  const describedBy = [hint !== "" ? hintId : null, invalid ? alertId : null].filter(Boolean).join(" ") || undefined;

  let control;
  if (kind === "flag") {
    const flag = typeof pending === "boolean" ? pending : state.value?.kind === "flag" ? state.value.value : false;
    control = (
      <div className="flex items-center gap-2">
        <Checkbox
          id={id}
          checked={flag}
          indeterminate={mixed && pending === undefined}
          aria-describedby={describedBy}
          onCheckedChange={(checked) => onEdit(checked)}
        />
        <label htmlFor={id} className="text-sm">
          {t("compilation_hint")}
        </label>
      </div>
    );
  } else {
    const shown = typeof pending === "string" ? pending : mixed ? "" : valueText(state.value);
    control = (
      <Input
        ref={inputRef}
        id={id}
        data-zuno-part="input"
        value={shown}
        placeholder={mixed && pending === undefined ? t("mixed") : undefined}
        inputMode={kind === "number" ? "numeric" : undefined}
        maxLength={inputMaxLength(state.field)}
        aria-invalid={invalid ? true : undefined}
        aria-describedby={describedBy}
        onChange={(event) => onEdit(event.target.value)}
      />
    );
  }

  return (
    <div data-zuno-part="field" data-field={state.field} className="flex flex-col gap-1.5">
      <div className="flex min-h-8 items-center gap-2">
        <label htmlFor={id} data-zuno-part="label" className="text-sm font-medium">
          {label}
        </label>
        {state.overridden > 0 && (
          <>
            <span data-zuno-part="edited" className="rounded-full bg-primary/15 px-2 py-0.5 text-xs text-primary">
              {single ? t("edited_single") : t("edited", { count: state.overridden, formattedCount: formatNumber(state.overridden) })}
            </span>
            <Button data-zuno-part="revert" variant="ghost" size="sm" className="ms-auto" aria-label={t("revert_field", { field: label })} disabled={busy} onClick={onRevert}>
              {t("revert")}
            </Button>
          </>
        )}
      </div>
      {control}
      {hint !== "" && (
        <p id={hintId} data-zuno-part="hint" className="text-xs text-muted-foreground">
          {hint}
        </p>
      )}
      {invalid && (
        <p id={alertId} data-zuno-part="error" role="alert" className="text-xs text-destructive">
          {t(`invalid.${invalid}`)}
        </p>
      )}
    </div>
  );
}
