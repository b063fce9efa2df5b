// The search parameters of the Liked screen, cleaned before the screen sees them.
import { enumParam } from "../ui/search-rules";

/** `tab`: songs, albums or artists; songs by default. */
export function validateLikedSearch(search: Record<string, unknown>): { tab: "songs" | "albums" | "artists" } {
  return { tab: enumParam(search.tab, ["songs", "albums", "artists"] as const, "songs") };
}
