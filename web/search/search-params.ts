// The search parameters of the Search screen, cleaned before the screen sees them.
import { enumParam, maxTextLength } from "../ui/search-rules";

/** `tab` (all by default) and `q`: present when not blank once trimmed, then the text as given cut to 200. */
export function validateSearchSearch(search: Record<string, unknown>): { tab: "all" | "tracks" | "albums" | "artists" | "playlists" | "lyrics"; q?: string } {
  const q = typeof search.q === "string" && search.q.trim() !== "" ? search.q.slice(0, maxTextLength) : undefined;
  return { tab: enumParam(search.tab, ["all", "tracks", "albums", "artists", "playlists", "lyrics"] as const, "all"), ...(q === undefined ? {} : { q }) };
}
