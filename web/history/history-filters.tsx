// The History screen's filters: the search box (its text kept as typed, written to `q` 250 ms
// after the last keystroke), the range of days, the two date fields of a picked range (each
// bounded by the other), and "Clear history".
import { Trash2 } from "lucide-react";
import { memo, useId } from "react";

import type { Translate } from "../i18n/translate";
import { Button } from "../ui/button";
import { Input } from "../ui/input";
import { useKeptText } from "../ui/kept-text";
import { SearchInput } from "../ui/search-input";
import { Select } from "../ui/select";
import { parseDate } from "../collections/time-machine/time-machine-range";
import { boundedDate } from "./history-rules";
import { historyRanges, type HistoryRange, type HistorySearch } from "./history-search";

/** How long typing in the search box rests before the address takes it. */
export const historySearchDelayMs = 250;

function SearchField({ q, t, onSettled }: { q: string; t: Translate; onSettled: (text: string) => void }) {
  const { text, setText, fieldProps } = useKeptText({ value: q, onSettled, delayMs: historySearchDelayMs });
  return (
    <SearchInput
      {...fieldProps}
      value={text}
      onValueChange={setText}
      aria-label={t("filters.search_label")}
      placeholder={t("filters.search_placeholder")}
      maxLength={200}
      className="w-64"
    />
  );
}

function FieldLabel({ htmlFor, children }: { htmlFor: string; children: string }) {
  return (
    <label htmlFor={htmlFor} className="text-xs font-medium text-muted-foreground">
      {children}
    </label>
  );
}

interface DateFieldProps {
  label: string;
  value: string;
  min?: string;
  max?: string;
  onChange: (value: string) => void;
}

function DateField({ label, value, min, max, onChange }: DateFieldProps) {
  const id = useId();
  return (
    <div className="flex flex-col gap-1">
      <FieldLabel htmlFor={id}>{label}</FieldLabel>
      <Input id={id} type="date" className="w-40" value={value} min={min} max={max} onChange={(event) => onChange(event.target.value)} />
    </div>
  );
}

export interface HistoryFiltersProps {
  search: HistorySearch;
  onChange: (change: Partial<HistorySearch>) => void;
  clearDisabled: boolean;
  onClear: () => void;
  t: Translate;
}

/** A date the field can show: a real calendar date, else none (the field shows it empty). */
const shownDate = (text: string | undefined) => (text !== undefined && parseDate(text) !== null ? text : undefined);

export const HistoryFilters = memo(function HistoryFilters({ search, onChange, clearDisabled, onClear, t }: HistoryFiltersProps) {
  const rangeId = useId();
  const from = shownDate(search.from);
  const to = shownDate(search.to);
  return (
    <div data-zuno-part="filters" className="flex flex-wrap items-end gap-3 px-6 pb-3">
      <SearchField q={search.q ?? ""} t={t} onSettled={(text) => onChange({ q: text })} />
      <div className="flex flex-col gap-1">
        <FieldLabel htmlFor={rangeId}>{t("filters.range_label")}</FieldLabel>
        <Select
          id={rangeId}
          className="w-44"
          value={search.range}
          options={historyRanges.map((range) => ({ value: range, label: t(`filters.range.${range}`) }))}
          onValueChange={(value) => onChange({ range: value as HistoryRange })}
        />
      </div>
      {search.range === "custom" && (
        <>
          <DateField label={t("filters.from_label")} value={from ?? ""} max={to} onChange={(value) => onChange({ from: boundedDate("from", value, to) })} />
          <DateField label={t("filters.to_label")} value={to ?? ""} min={from} onChange={(value) => onChange({ to: boundedDate("to", value, from) })} />
        </>
      )}
      <Button variant="outline" data-zuno-part="clear" className="ml-auto" disabled={clearDisabled} onClick={onClear} icon={<Trash2 className="size-4" aria-hidden />}>
        {t("filters.clear")}
      </Button>
    </div>
  );
});
