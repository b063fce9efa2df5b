// What the search box found: a count line read out to screen readers and one button per section
// (title, its tab, description), or the empty state with the query cut short.
import { forwardRef } from "react";

import { shownEmptyQuery } from "../i18n/fold-text";
import { useTranslator } from "../i18n/translate";
import { EmptyState } from "../ui/empty-state";
import type { SettingsSearchEntry } from "./settings-search";

export interface SettingsSearchResultsProps {
  query: string;
  results: readonly SettingsSearchEntry[];
  onOpen: (entry: SettingsSearchEntry) => void;
}

export const SettingsSearchResults = forwardRef<HTMLButtonElement, SettingsSearchResultsProps>(function SettingsSearchResults({ query, results, onOpen }, first) {
  const t = useTranslator("screens.settings");
  return (
    <div data-zuno="settings-search-results" className="space-y-3">
      {results.length === 0 ? (
        <div role="status">
          <EmptyState title={t("search.none_title", { query: shownEmptyQuery(query) })} description={t("search.none_description")} />
        </div>
      ) : (
        <>
          <p role="status" className="text-sm text-muted-foreground">
            {t("search.count", { count: results.length })}
          </p>
          <ul aria-label={t("search.results_label")} className="space-y-2">
            {results.map((entry, index) => (
              <li key={entry.section.id}>
                <button
                  ref={index === 0 ? first : undefined}
                  type="button"
                  data-zuno-part="result"
                  data-setting={entry.section.id}
                  onClick={() => onOpen(entry)}
                  className="flex w-full flex-col items-start gap-0.5 rounded-lg border border-border p-3 text-left hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
                >
                  <span className="text-sm font-medium">{entry.title}</span>
                  <span className="text-xs text-muted-foreground">{t("search.in_section", { section: t(`sections.${entry.section.tab}`) })}</span>
                  <span className="text-sm text-muted-foreground">{entry.description}</span>
                </button>
              </li>
            ))}
          </ul>
        </>
      )}
    </div>
  );
});
