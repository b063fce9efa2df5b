// The address parameters of the Tracks screen, cleaned before the screen sees them: `liked` when
// on, up to 16 positive label ids without repeats, and `q` trimmed and cut to 200 characters.
import { maxTextLength, parseLabelIds } from "../ui/search-rules";

type Raw = Record<string, unknown>;

export function validateTracksSearch(search: Raw): { liked?: true; labels?: number[]; q?: string } {
  const labels = parseLabelIds(search.labels);
  const q = typeof search.q === "string" ? search.q.trim().slice(0, maxTextLength) : "";
  return {
    ...(search.liked === true || search.liked === "true" ? { liked: true as const } : {}),
    ...(labels.length > 0 ? { labels } : {}),
    ...(q ? { q } : {}),
  };
}
