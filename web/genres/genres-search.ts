// The search parameters of the genre screens, cleaned before the screens see them.
import { enumParam, textParam } from "../ui/search-rules";

type Raw = Record<string, unknown>;

/** `sort` always (default name), `q` when not empty. */
export function validateGenresSearch(search: Raw): { sort: "name" | "tracks"; q?: string } {
  const q = textParam(search.q);
  return { sort: enumParam(search.sort, ["name", "tracks"] as const, "name"), ...(q === undefined ? {} : { q }) };
}

export function validateGenreDetailSearch(search: Raw): { tab: "albums" | "songs" | "artists" } {
  return { tab: enumParam(search.tab, ["albums", "songs", "artists"] as const, "albums") };
}
