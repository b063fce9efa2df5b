// The Tracks screen's filters, kept in the address: "Liked only", the chosen labels and the
// filter text. The filter box holds its own text (`useKeptText`); 200 ms after the last keystroke
// the trimmed text is written as `q`, and a `q` changed from outside (back, forward, a chip) is
// taken over. Every write replaces the current history entry.
import { getRouteApi, useNavigate } from "@tanstack/react-router";
import { useCallback, useMemo } from "react";

import { useKeptText } from "../ui/kept-text";
import { validateTracksSearch } from "./tracks-search";

export interface TracksFilters {
  liked: boolean;
  labels: readonly number[];
  q: string;
}

export const filterTextDelayMs = 200;

const tracksRoute = getRouteApi("/tracks");

/** The address form of the filters: `liked` only when on, `labels` only when any, `q` only when not empty. */
export function tracksSearch(filters: TracksFilters): { liked?: true; labels?: number[]; q?: string } {
  return {
    ...(filters.liked ? { liked: true as const } : {}),
    ...(filters.labels.length > 0 ? { labels: [...filters.labels] } : {}),
    ...(filters.q !== "" ? { q: filters.q } : {}),
  };
}

export const filtersActive = (filters: TracksFilters): boolean => filters.liked || filters.labels.length > 0 || filters.q !== "";

export function useTracksFilters() {
  // The router hands a route the raw parameters beside its validated ones, so the rule is
  // applied again to what it gives (the rule keeps its own output unchanged).
  const search = validateTracksSearch(tracksRoute.useSearch());
  const labelsKey = (search.labels ?? []).join();
  const filters = useMemo<TracksFilters>(
    () => ({ liked: search.liked === true, labels: labelsKey === "" ? [] : labelsKey.split(",").map(Number), q: search.q ?? "" }),
    [search.liked, labelsKey, search.q],
  );

  const navigate = useNavigate();
  const write = useCallback(
    (next: TracksFilters) => void navigate({ to: "/tracks", search: tracksSearch(next), replace: true }),
    [navigate],
  );

  const settle = useCallback((q: string) => write({ ...filters, q }), [filters, write]);
  const { text, setText, fieldProps } = useKeptText({ value: filters.q, onSettled: settle, delayMs: filterTextDelayMs });

  return { filters, text, setText, fieldProps, write };
}
