// One rule of the smart playlist editor: its field, its operator and its value, and a button that
// removes it. Every control is named by the rule's position ("Rule 2: condition").
import { X } from "lucide-react";
import { memo, useMemo } from "react";

import { useTranslator } from "../i18n/translate";
import { IconButton } from "../ui/icon-button";
import { Select } from "../ui/select";
import type { Field, LabelDto, Op, RootDto } from "../ipc/generated/wire-types";
import { SmartRuleValue } from "./smart-rule-value";
import { fieldTable, offeredFields, type EditRule, type EditValue } from "./smart-rules";

export interface SmartRuleRowProps {
  rule: EditRule;
  position: number;
  invalid: boolean;
  labels: readonly LabelDto[] | undefined;
  roots: readonly RootDto[] | undefined;
  on: RuleRowActions;
}

/** What a row's controls do, given the rule's client id; one stable object for every row. */
export interface RuleRowActions {
  field: (ruleId: number, field: Field) => void;
  op: (ruleId: number, op: Op) => void;
  value: (ruleId: number, value: EditValue) => void;
  remove: (ruleId: number) => void;
}

export const SmartRuleRow = memo(function SmartRuleRow({ rule, position, invalid, labels, roots, on }: SmartRuleRowProps) {
  const t = useTranslator("components.smart_playlist");
  const part = (what: string) => t("rule_part", { position, what: t(what) });
  // A stored rule on a field the select does not offer (a library folder) still shows it.
  // The rows' option lists change only with the language or the field, not with each key of a value.
  const extraField = offeredFields.includes(rule.field) ? null : rule.field;
  const fieldOptions = useMemo(
    () => (extraField === null ? offeredFields : [...offeredFields, extraField]).map((field) => ({ value: field, label: t(`fields.${field}`) })),
    [t, extraField],
  );
  const opOptions = useMemo(() => fieldTable[rule.field].ops.map((op) => ({ value: op, label: t(`ops.${op}`) })), [t, rule.field]);
  return (
    <fieldset
      data-zuno="smart-rule-row"
      data-rule-id={rule.id}
      data-invalid={invalid || undefined}
      className="isolate flex flex-wrap items-center gap-2 rounded-md border border-transparent py-0.5 data-[invalid]:border-destructive"
    >
      <legend className="sr-only">{t("rule_label", { position })}</legend>
      <Select
        value={rule.field}
        options={fieldOptions}
        aria-label={part("part_field")}
        onValueChange={(next) => on.field(rule.id, next as Field)}
        className="w-40"
      />
      <Select
        value={rule.op}
        options={opOptions}
        aria-label={part("part_operator")}
        onValueChange={(next) => on.op(rule.id, next as Op)}
        className="w-44"
      />
      <SmartRuleValue rule={rule} partLabel={part} labels={labels} roots={roots} invalid={invalid} onValue={(value) => on.value(rule.id, value)} />
      <IconButton label={t("remove_rule", { position })} size="sm" onClick={() => on.remove(rule.id)} className="ml-auto">
        <X size={16} />
      </IconButton>
    </fieldset>
  );
});
