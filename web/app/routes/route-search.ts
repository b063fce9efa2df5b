// The search parameters of every screen, cleaned before the screen sees them: each validator
// takes the raw search object and gives only valid, non-default-where-said values.
import { enumParam, parsePositiveId, textParam } from "../../ui/search-rules";

export { validateTracksSearch } from "../../library/tracks-search";
export { validateGenreDetailSearch, validateGenresSearch } from "../../genres/genres-search";
export { validateYearsSearch } from "../../years/years-search";
export { validateFoldersSearch } from "../../folders/folders-search";
export { validateAlbumsSearch, validateArtistsSearch } from "../../library/browse-search";
export { validateSearchSearch } from "../../search/search-params";
export { validateLikedSearch } from "../../liked/liked-search";
export { validateHistorySearch } from "../../history/history-search";

type Raw = Record<string, unknown>;
type Dir = "asc" | "desc";

const present = <K extends string, V>(key: K, value: V | undefined): Partial<Record<K, V>> =>
  (value === undefined ? {} : { [key]: value }) as Partial<Record<K, V>>;

/** @public */
export function validateTimeMachineSearch(search: Raw): { period: "week" | "month" | "year" | "all" | "custom"; from?: string; to?: string } {
  return {
    period: enumParam(search.period, ["week", "month", "year", "all", "custom"] as const, "month"),
    ...present("from", textParam(search.from, 20)),
    ...present("to", textParam(search.to, 20)),
  };
}

export function validatePlaylistsSearch(search: Raw): { folder?: number; q?: string } {
  return { ...present("folder", parsePositiveId(search.folder)), ...present("q", textParam(search.q)) };
}

/** @public */
export function validatePlaylistDetailSearch(search: Raw): { sort: "custom" | "title" | "artist" | "album" | "added" | "duration"; dir: Dir } {
  return {
    sort: enumParam(search.sort, ["custom", "title", "artist", "album", "added", "duration"] as const, "custom"),
    dir: search.dir === "desc" ? "desc" : "asc",
  };
}


/** @public */
export function validateHealthSearch(search: Raw): { tab: "missing" | "duplicates" | "unreadable" | "incomplete" | "matches" | "folders" } {
  return { tab: enumParam(search.tab, ["missing", "duplicates", "unreadable", "incomplete", "matches", "folders"] as const, "missing") };
}

export { validateSettingsSearch } from "../../settings/settings-anchors";
