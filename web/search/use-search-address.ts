// The Search screen's address: `q` and `tab`. The box keeps its own text; 200 ms after the last
// change the trimmed text is written as `q` (a blank text removes it), Enter and a picked tip or
// recent search write at once, and a `q` changed from outside (back, forward, a link) replaces
// the box's text and cancels a write still waiting. Every write replaces the history entry, and
// starts the written query's preview calls before the screen draws the new address; their answer
// is drawn as soon as it lands. `onWrite` sees each `q` the box writes, with the tab, just before
// the address changes.
import { useQueryClient } from "@tanstack/react-query";
import { getRouteApi, useNavigate } from "@tanstack/react-router";
import { useCallback, useEffect, useLayoutEffect, useReducer, useRef } from "react";
import { flushSync } from "react-dom";

import { validateSearchSearch } from "./search-params";
import { prefetchSearchPreview } from "./search-preview";
import { useKeptText } from "../ui/kept-text";
import { maxTextLength } from "../ui/search-rules";

export const searchTextDelayMs = 200;

const searchRoute = getRouteApi("/search");

export type SearchTab = ReturnType<typeof validateSearchSearch>["tab"];

export function useSearchAddress(onWrite?: (q: string, tab: SearchTab) => void) {
  const search = validateSearchSearch(searchRoute.useSearch());
  const q = search.q ?? "";
  const tab: SearchTab = search.tab;
  const navigate = useNavigate();
  const givenTab = search.tab;
  const latestOnWrite = useRef(onWrite);
  useEffect(() => {
    latestOnWrite.current = onWrite;
  });
  const client = useQueryClient();
  // The screen is drawn again in the task the answer lands in: the cache tells its readers in a
  // timer task of its own, which waits behind the frame the browser draws meanwhile. Only once
  // the screen shows the written query: before, the address change still being drawn reads the
  // answer itself, and a redraw would only make it start over.
  const [, redraw] = useReducer((count: number) => count + 1, 0);
  const shown = useRef<string | null>(null);
  // At the commit, not after the paint: the answer may land in between.
  useLayoutEffect(() => {
    shown.current = q;
    return () => {
      shown.current = null;
    };
  }, [q]);
  const writeQuery = useCallback(
    (text: string) => {
      const cut = text.slice(0, maxTextLength);
      latestOnWrite.current?.(cut, givenTab);
      if (cut.trim() !== "") {
        void prefetchSearchPreview(client, cut).then(() => {
          if (shown.current === cut) flushSync(redraw);
        });
      }
      void navigate({ to: "/search", search: { tab: givenTab, ...(cut.trim() === "" ? {} : { q: cut }) }, replace: true });
    },
    [navigate, givenTab, client],
  );
  const writeTab = useCallback(
    (next: SearchTab) => void navigate({ to: "/search", search: { tab: next, ...(q === "" ? {} : { q }) }, replace: true }),
    [navigate, q],
  );
  const kept = useKeptText({ value: q, onSettled: writeQuery, delayMs: searchTextDelayMs, followWhileFocused: true });
  return { q, tab, writeTab, ...kept };
}
