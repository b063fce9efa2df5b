// A browsing screen's bar: the search field, the sort chips (the chosen one shows and flips the
// direction), and trailing content. It keeps its height while hidden.
import { ArrowDown, ArrowUp } from "lucide-react";
import type { ReactNode } from "react";

import { Chip } from "./chip";
import { cn } from "./cn";

export interface BrowseSort {
  value: string;
  label: string;
}

export interface BrowseDirection {
  value: "asc" | "desc";
  label: string;
  onFlip?: () => void;
}

export interface ScreenBrowseBarProps {
  /** Renders the search field, given the classes of a large field. */
  search?: (fieldClassName: string) => ReactNode;
  sorts?: readonly BrowseSort[];
  sort?: string;
  onSort?: (value: string) => void;
  direction?: BrowseDirection;
  trailing?: ReactNode;
  visible?: boolean;
}

const largeField = "h-11 text-base";

export function ScreenBrowseBar({ search, sorts = [], sort, onSort, direction, trailing, visible = true }: ScreenBrowseBarProps) {
  return (
    <div data-zuno="screen-browse-bar" className="h-[5.25rem] shrink-0 px-6">
      <div className={cn("flex h-full items-center gap-3", !visible && "invisible")}>
        {search && <div className="min-w-0 max-w-md flex-1">{search(largeField)}</div>}
        {sorts.length > 0 && (
          <div data-zuno-part="sorts" className="flex flex-wrap items-center gap-1.5">
            {sorts.map((entry) => {
              const chosen = entry.value === sort;
              return (
                <Chip
                  key={entry.value}
                  selected={chosen}
                  title={chosen ? direction?.label : undefined}
                  onClick={() => {
                    if (chosen) direction?.onFlip?.();
                    else onSort?.(entry.value);
                  }}
                  icon={
                    chosen && direction ? (
                      direction.value === "asc" ? (
                        <ArrowUp size={14} aria-hidden="true" />
                      ) : (
                        <ArrowDown size={14} aria-hidden="true" />
                      )
                    ) : undefined
                  }
                  showCheck={false}
                >
                  {entry.label}
                  {chosen && direction && <span className="sr-only">{direction.label}</span>}
                </Chip>
              );
            })}
          </div>
        )}
        {trailing !== undefined && (
          <div data-zuno-part="size" className="ml-auto flex items-center gap-2">
            {trailing}
          </div>
        )}
      </div>
    </div>
  );
}
