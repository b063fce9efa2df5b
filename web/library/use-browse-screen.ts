// The address side of the Albums and Artists screens: the filter box that writes `q` 200 ms after
// the last change (replacing the history entry), the sort chips, the direction flip, "Clear
// filter", and the browse memory that follows every validated search.
import { useNavigate } from "@tanstack/react-router";
import { useCallback, useEffect } from "react";

import type { BrowseSearch } from "../ipc/browse-memory";
import { useKeptText } from "../ui/kept-text";
import { chooseSort, effectiveDirection, flipDirection, withFilter, type Direction, type SortedSearch } from "./browse-search";

export const browseFilterDelayMs = 200;

export interface BrowseScreenOptions<S extends string> {
  path: "/albums" | "/artists";
  /** The validated search of the address. */
  search: SortedSearch<S>;
  defaults: Readonly<Record<S, Direction>>;
  remember: (search: BrowseSearch) => void;
}

export function useBrowseScreen<S extends string>({ path, search, defaults, remember }: BrowseScreenOptions<S>) {
  const navigate = useNavigate();
  const q = search.q ?? "";
  const { sort, dir: givenDir } = search;
  const write = useCallback((next: SortedSearch<S>) => void navigate({ to: path, search: next as never, replace: true }), [navigate, path]);
  const settle = useCallback((text: string) => write(withFilter({ sort, dir: givenDir, q }, text)), [write, sort, givenDir, q]);
  const { text, setText, fieldProps } = useKeptText({ value: q, onSettled: settle, delayMs: browseFilterDelayMs });

  useEffect(() => remember({ sort, ...(givenDir === undefined ? {} : { dir: givenDir }), ...(q === "" ? {} : { q }) }), [remember, sort, givenDir, q]);

  const current: SortedSearch<S> = { sort, ...(givenDir === undefined ? {} : { dir: givenDir }), ...(q === "" ? {} : { q }) };
  return {
    q,
    sort,
    dir: effectiveDirection(current, defaults),
    text,
    setText,
    fieldProps,
    chooseSort: (value: S) => write(chooseSort(current, value)),
    flip: () => write(flipDirection(current, defaults)),
    /** Empties the box and removes `q`; the pending write then finds nothing to send. */
    clear: () => {
      setText("");
      write(withFilter(current, ""));
    },
  };
}
