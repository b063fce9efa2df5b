// The period picker: a select of the five periods and, for a custom period, the From and To
// fields. Each field keeps its own text while the user types; the address follows it once
// typing rests, never the other way round while it has focus, so a slow report cannot reset it.
import { useId } from "react";

import { useTranslator } from "../../i18n/translate";
import { Input } from "../../ui/input";
import { useKeptText } from "../../ui/kept-text";
import { Select } from "../../ui/select";
import type { TimeMachinePeriod, TimeMachineSearch } from "./time-machine-range";

export const periods: readonly TimeMachinePeriod[] = ["week", "month", "year", "all", "custom"];
/** How long typing in a date field rests before the address takes it. */
export const dateFieldDelayMs = 400;

function DateField({ label, value, onSettled }: { label: string; value: string; onSettled: (text: string) => void }) {
  const id = useId();
  const { text, setText, fieldProps } = useKeptText({ value, onSettled, delayMs: dateFieldDelayMs });
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={id} className="text-xs font-medium text-muted-foreground">
        {label}
      </label>
      <Input
        id={id}
        className="w-36"
        value={text}
        inputMode="numeric"
        placeholder="YYYY-MM-DD"
        maxLength={20}
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => setText(event.target.value)}
        {...fieldProps}
      />
    </div>
  );
}

export interface PeriodPickerProps {
  search: TimeMachineSearch;
  onChange: (change: Partial<TimeMachineSearch>) => void;
}

export function PeriodPicker({ search, onChange }: PeriodPickerProps) {
  const t = useTranslator("screens.time_machine");
  const selectId = useId();
  const custom = search.period === "custom";
  const from = search.from ?? "";
  const to = search.to ?? "";
  return (
    <div data-zuno="time-machine-period" className="flex flex-wrap items-end gap-3">
      <div className="flex flex-col gap-1">
        <label htmlFor={selectId} className="text-xs font-medium text-muted-foreground">
          {t("period_label")}
        </label>
        <Select
          id={selectId}
          className="w-44"
          value={search.period}
          options={periods.map((period) => ({ value: period, label: t(`period.${period}`) }))}
          onValueChange={(value) => onChange({ period: value as TimeMachinePeriod })}
        />
      </div>
      {custom && (
        <>
          <DateField label={t("from_label")} value={from} onSettled={(text) => onChange({ from: text })} />
          <DateField label={t("to_label")} value={to} onSettled={(text) => onChange({ to: text })} />
        </>
      )}
      {custom && from === "" && to === "" && <p data-zuno-part="hint" className="basis-full text-sm text-muted-foreground">
          {t("custom_hint")}
        </p>}
    </div>
  );
}
