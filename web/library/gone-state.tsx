// The state of a detail page whose album or artist is not (or no longer) in the library, with a
// way back to the list as the user left it.
import { Link } from "@tanstack/react-router";
import { SearchX } from "lucide-react";

import type { BrowseSearch } from "../ipc/browse-memory";
import { Button } from "../ui/button";
import { EmptyState } from "../ui/empty-state";

export function GoneState({ title, hint, back, to, search }: { title: string; hint: string; back: string; to: "/albums" | "/artists"; search: BrowseSearch }) {
  return (
    <div className="flex flex-1 items-center justify-center">
      <EmptyState
        icon={<SearchX className="size-5" aria-hidden />}
        title={title}
        description={hint}
        action={
          <Button asChild variant="outline">
            <Link to={to} search={search as never}>
              {back}
            </Link>
          </Button>
        }
      />
    </div>
  );
}
