// The start of the Search screen: the recent searches, each a button that searches for it again
// and a remove button beside it, with "Clear recent searches"; or a hint when there are none.
import { History, Search, X } from "lucide-react";
import { useId, useRef } from "react";

import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { EmptyState } from "../ui/empty-state";
import { focusRowNeighbour } from "../ui/focus-neighbour";
import { IconButton } from "../ui/icon-button";

const entrySelector = "[data-recent-entry]";

export interface RecentSearchesListProps {
  recent: readonly string[];
  onUse: (entry: string) => void;
  onForget: (entry: string) => void;
  onClear: () => void;
}

export function RecentSearchesList({ recent, onUse, onForget, onClear }: RecentSearchesListProps) {
  const t = useTranslator("screens.search");
  const list = useRef<HTMLUListElement>(null);
  const titleId = useId();
  if (recent.length === 0) return <EmptyState icon={<Search className="size-5" aria-hidden />} title={t("start_title")} description={t("start_hint")} />;
  return (
    <section data-zuno-part="recent" aria-labelledby={titleId} className="flex max-w-xl flex-col gap-2">
      <div className="flex items-center justify-between">
        <h2 id={titleId} data-zuno-part="heading" className="text-lg font-semibold">
          {t("recent_title")}
        </h2>
        <Button variant="ghost" size="sm" data-zuno-part="clear" onClick={onClear}>
          {t("recent_clear")}
        </Button>
      </div>
      <ul ref={list} tabIndex={-1} aria-labelledby={titleId} className="flex flex-col outline-none">
        {recent.map((entry) => (
          <li key={entry} data-recent-entry="" className="flex items-center gap-1 rounded-md hover:bg-accent/50">
            <button
              type="button"
              aria-label={t("recent_use", { query: entry })}
              onClick={() => onUse(entry)}
              className="flex h-10 min-w-0 flex-1 items-center gap-3 rounded-md px-2 text-left text-sm focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
            >
              <History className="size-4 shrink-0 text-muted-foreground" aria-hidden />
              <span data-zuno-part="title" className="truncate">
                {entry}
              </span>
            </button>
            <IconButton
              size="sm"
              data-zuno-part="remove"
              label={t("recent_remove", { query: entry })}
              onClick={(event) => {
                focusRowNeighbour(event.currentTarget, list.current, entrySelector);
                onForget(entry);
              }}
            >
              <X className="size-4" aria-hidden />
            </IconButton>
          </li>
        ))}
      </ul>
    </section>
  );
}
