// What the "Add to playlist" picker lists for a query, and what Enter does with it. Matching trims
// both sides and lower-cases them in the interface language, so the same name matches however it
// was typed.
import type { PlaylistDto } from "../ipc/generated/wire-types";

/** Playlists listed under "Recent" when there is no query. */
export const recentCount = 5;

export const foldName = (text: string, locale: string): string => text.trim().toLocaleLowerCase(locale);

/** The playlists tracks can be added to: manual ones only, the newest change first. */
export function pickerCandidates(playlists: readonly PlaylistDto[]): PlaylistDto[] {
  return playlists.filter((playlist) => !playlist.smart).sort((a, b) => b.updatedAt - a.updatedAt || b.id - a.id);
}

export type PickerRows =
  | { kind: "sections"; recent: PlaylistDto[]; all: PlaylistDto[] }
  | { kind: "matches"; matches: PlaylistDto[] };

/** The candidates' names folded once, for the keystrokes that follow. */
export const foldedNames = (candidates: readonly PlaylistDto[], locale: string): ReadonlyMap<number, string> =>
  new Map(candidates.map((playlist) => [playlist.id, foldName(playlist.name, locale)]));

/** Without a query, two sections; with one, the candidates whose name holds it. */
export function pickerRows(
  candidates: readonly PlaylistDto[],
  query: string,
  locale: string,
  folded: ReadonlyMap<number, string> = foldedNames(candidates, locale),
): PickerRows {
  const needle = foldName(query, locale);
  if (needle === "") return { kind: "sections", recent: candidates.slice(0, recentCount), all: candidates.slice(recentCount) };
  return { kind: "matches", matches: candidates.filter((playlist) => (folded.get(playlist.id) ?? "").includes(needle)) };
}

export type EnterChoice = { kind: "choose"; playlist: PlaylistDto } | { kind: "create"; name: string } | null;

/** Enter with a query: the playlist of exactly that name, else a new one named by the query. */
export function enterChoice(candidates: readonly PlaylistDto[], query: string, locale: string): EnterChoice {
  const name = query.trim();
  if (name === "") return null;
  const needle = foldName(name, locale);
  const same = candidates.find((playlist) => foldName(playlist.name, locale) === needle);
  return same ? { kind: "choose", playlist: same } : { kind: "create", name };
}

export type PickerItem = { kind: "heading"; section: "recent" | "all" } | { kind: "row"; playlist: PlaylistDto };

/** The rows as one list, each section led by its heading (a section without rows is left out). */
export function pickerItems(rows: PickerRows): PickerItem[] {
  if (rows.kind === "matches") return rows.matches.map((playlist) => ({ kind: "row", playlist }));
  const section = (name: "recent" | "all", list: PlaylistDto[]): PickerItem[] =>
    list.length === 0 ? [] : [{ kind: "heading", section: name }, ...list.map((playlist): PickerItem => ({ kind: "row", playlist }))];
  return [...section("recent", rows.recent), ...section("all", rows.all)];
}
