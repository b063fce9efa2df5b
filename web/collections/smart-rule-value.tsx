// The value input of one smart rule, by its shape: text, a number (a length in minutes), two
// numbers, days, a date or two, yes or no, a star rating, a label or a library folder. Number and
// date fields keep the text being typed while they have focus, and show the stored value again on
// leaving; nothing from outside writes into a field the user is in.
import { useState, type ReactNode } from "react";

import { formatNumber } from "../i18n/format-number";
import { useTranslator } from "../i18n/translate";
import { Input } from "../ui/input";
import { Select } from "../ui/select";
import type { LabelDto, RootDto } from "../ipc/generated/wire-types";
import {
  endOfLocalDay,
  formatLocalDay,
  numberFromText,
  numberToText,
  parseLocalDay,
  textValueLimit,
  valueShape,
  type EditRule,
  type EditValue,
} from "./smart-rules";

export interface RuleValueProps {
  rule: EditRule;
  /** The accessible name of a control: "Rule 2: value". */
  partLabel: (what: "part_value" | "part_from" | "part_to") => string;
  labels: readonly LabelDto[] | undefined;
  roots: readonly RootDto[] | undefined;
  invalid: boolean;
  onValue: (value: EditValue) => void;
}

interface DraftFieldProps {
  type: "number" | "date";
  stored: string;
  label: string;
  step?: number;
  invalid: boolean;
  onText: (text: string) => void;
  className?: string;
}

/** A field that shows `stored`, except while it has focus: then it shows what is being typed. */
function DraftField({ type, stored, label, step, invalid, onText, className }: DraftFieldProps) {
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <Input
      type={type}
      min={type === "number" ? 0 : undefined}
      step={step}
      value={draft ?? stored}
      aria-label={label}
      aria-invalid={invalid || undefined}
      onFocus={() => setDraft(stored)}
      onBlur={() => setDraft(null)}
      onChange={(event) => {
        setDraft(event.target.value);
        onText(event.target.value);
      }}
      className={className ?? (type === "number" ? "w-24" : "w-40")}
    />
  );
}

const pair = (value: EditValue): [number, number] => (Array.isArray(value) ? value : [Number.NaN, Number.NaN]);

function Joined({ children }: { children: [ReactNode, ReactNode] }) {
  const t = useTranslator("components.smart_playlist");
  return (
    <span className="inline-flex items-center gap-2">
      {children[0]}
      <span className="text-sm text-muted-foreground">{t("and")}</span>
      {children[1]}
    </span>
  );
}

export function SmartRuleValue({ rule, partLabel, labels, roots, invalid, onValue }: RuleValueProps) {
  const t = useTranslator("components.smart_playlist");
  const shape = valueShape(rule.field, rule.op);
  const step = rule.field === "duration" ? 0.5 : 1;
  const number = (value: unknown, label: string, onText: (text: string) => void) => (
    <DraftField type="number" stored={numberToText(rule.field, value)} label={label} step={step} invalid={invalid} onText={onText} />
  );

  switch (shape) {
    case "none":
      return null;
    case "text":
      return (
        <Input
          value={typeof rule.value === "string" ? rule.value : ""}
          maxLength={textValueLimit}
          aria-label={partLabel("part_value")}
          aria-invalid={invalid || undefined}
          onChange={(event) => onValue(event.target.value)}
          className="min-w-40 flex-1"
        />
      );
    case "number":
      if (rule.field === "rating") {
        const value = typeof rule.value === "number" && Number.isFinite(rule.value) ? rule.value : 8;
        const options = Array.from({ length: 10 }, (_, i) => ({ value: String(i + 1), label: t("stars", { count: (i + 1) / 2, formatted: formatNumber((i + 1) / 2) }) }));
        return <Select value={String(value)} options={options} aria-label={partLabel("part_value")} onValueChange={(next) => onValue(Number(next))} className="w-36" />;
      }
      return number(rule.value, partLabel("part_value"), (text) => onValue(numberFromText(rule.field, text)));
    case "days":
      return (
        <span className="inline-flex items-center gap-2">
          {number(rule.value, partLabel("part_value"), (text) => onValue(numberFromText(rule.field, text)))}
          <span className="text-sm text-muted-foreground">{t("days")}</span>
        </span>
      );
    case "range": {
      const [from, to] = pair(rule.value);
      return (
        <Joined>
          {number(from, partLabel("part_from"), (text) => onValue([numberFromText(rule.field, text), to]))}
          {number(to, partLabel("part_to"), (text) => onValue([from, numberFromText(rule.field, text)]))}
        </Joined>
      );
    }
    case "date":
      return <DraftField type="date" stored={formatLocalDay(rule.value)} label={partLabel("part_value")} invalid={invalid} onText={(text) => onValue(parseLocalDay(text))} />;
    case "date_range": {
      const [from, to] = pair(rule.value);
      return (
        <Joined>
          <DraftField type="date" stored={formatLocalDay(from)} label={partLabel("part_from")} invalid={invalid} onText={(text) => onValue([parseLocalDay(text), to])} />
          <DraftField
            type="date"
            stored={formatLocalDay(to)}
            label={partLabel("part_to")}
            invalid={invalid}
            onText={(text) => {
              const day = parseLocalDay(text);
              onValue([from, Number.isFinite(day) ? endOfLocalDay(day) : Number.NaN]);
            }}
          />
        </Joined>
      );
    }
    case "bool":
      return (
        <Select
          value={rule.value === false ? "false" : "true"}
          options={[
            { value: "true", label: t("yes") },
            { value: "false", label: t("no") },
          ]}
          aria-label={partLabel("part_value")}
          onValueChange={(next) => onValue(next === "true")}
          className="w-28"
        />
      );
    case "id":
      return rule.field === "root" ? (
        <Select
          value={typeof rule.value === "number" && rule.value > 0 ? String(rule.value) : undefined}
          options={(roots ?? []).map((root) => ({ value: String(root.id), label: root.path }))}
          aria-label={partLabel("part_value")}
          onValueChange={(next) => onValue(Number(next))}
          className="min-w-40 flex-1"
        />
      ) : (
        <LabelValue rule={rule} label={partLabel("part_value")} labels={labels} onValue={onValue} />
      );
  }
}

function LabelValue({ rule, label, labels, onValue }: { rule: EditRule; label: string; labels: readonly LabelDto[] | undefined; onValue: (value: EditValue) => void }) {
  const t = useTranslator("components.smart_playlist");
  const none = labels !== undefined && labels.length === 0;
  return (
    <span className="inline-flex flex-wrap items-center gap-2">
      <Select
        value={typeof rule.value === "number" && rule.value > 0 ? String(rule.value) : undefined}
        options={(labels ?? []).map((entry) => ({ value: String(entry.id), label: entry.name }))}
        placeholder={t("pick_label")}
        disabled={labels === undefined || none}
        aria-label={label}
        onValueChange={(next) => onValue(Number(next))}
        className="w-44"
      />
      {none && (
        <span data-note="no-labels" className="text-xs text-muted-foreground">
          {t("no_labels")}
        </span>
      )}
    </span>
  );
}
