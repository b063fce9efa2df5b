// The active filters of the Tracks screen as chips: "Liked only" and each chosen label that still
// exists, each removing its filter when pressed, and "Clear all" when more than one filter is on.
// After a press the focus goes back to the filter box on the next frame, as the pressed chip goes.
import { Heart, X } from "lucide-react";
import type { ReactNode } from "react";

import { LabelDot } from "../collections/label-dot";
import { useLabels } from "../collections/label-queries";
import { useTranslator } from "../i18n/translate";
import type { TracksFilters } from "./use-tracks-filters";

export interface TrackFilterChipsProps {
  filters: TracksFilters;
  onChange: (filters: TracksFilters) => void;
  /** Empties the box and turns every filter off. */
  onClearAll: () => void;
  focusFilter: () => void;
}

const chipClass =
  "inline-flex h-7 max-w-full items-center gap-1.5 rounded-full border border-border px-2.5 text-xs hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring";

function FilterChip({ label, onPress, children }: { label: string; onPress: () => void; children: ReactNode }) {
  return (
    <button type="button" data-zuno-part="chip" aria-label={label} className={chipClass} onClick={onPress}>
      {children}
      <X className="size-3 shrink-0" aria-hidden />
    </button>
  );
}

export function TrackFilterChips({ filters, onChange, onClearAll, focusFilter }: TrackFilterChipsProps) {
  const t = useTranslator("components.track_list_toolbar");
  const labels = useLabels().data ?? [];
  const chosen = labels.filter((label) => filters.labels.includes(label.id));
  if (!filters.liked && chosen.length === 0) return null;

  const press = (action: () => void) => () => {
    action();
    requestAnimationFrame(focusFilter);
  };
  const chips = (filters.liked ? 1 : 0) + chosen.length;
  const clearAll = chips + (filters.q !== "" ? 1 : 0) > 1;
  return (
    <div data-zuno="track-filter-chips" role="group" aria-label={t("chips_label")} className="flex flex-wrap items-center gap-1.5 px-6 pb-2">
      {filters.liked && (
        <FilterChip label={t("chip_remove", { name: t("chip_liked") })} onPress={press(() => onChange({ ...filters, liked: false }))}>
          <Heart className="size-3 shrink-0 fill-current" aria-hidden />
          {t("chip_liked")}
        </FilterChip>
      )}
      {chosen.map((label) => (
        <FilterChip
          key={label.id}
          label={t("chip_remove", { name: label.name })}
          onPress={press(() => onChange({ ...filters, labels: filters.labels.filter((id) => id !== label.id) }))}
        >
          <LabelDot color={label.color} />
          <span className="max-w-32 truncate">{label.name}</span>
        </FilterChip>
      ))}
      {clearAll && (
        <button type="button" data-zuno-part="clear-all" className="h-7 rounded-full px-2.5 text-xs text-muted-foreground hover:bg-accent hover:text-foreground" onClick={press(onClearAll)}>
          {t("clear_all")}
        </button>
      )}
    </div>
  );
}
