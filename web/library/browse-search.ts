// The address of the Albums and Artists screens: the validators of their search (`sort` always,
// `dir` only when it differs from the sort's own default, `q` when not empty), and what the sort
// chips and the filter write: a new sort drops `dir` (its own default applies), a flip writes
// `dir` only when it differs from the sort's default, and the filter keeps the sort and
// direction. Each gives the next validated search, which the screen also remembers for the
// detail pages' Back links.
import { enumParam, textParam } from "../ui/search-rules";

export type Direction = "asc" | "desc";

/** Each sort's own direction, which the address leaves out. */
export const albumSortDefaults = { artist: "asc", title: "asc", year: "desc", added: "desc", plays: "desc" } as const satisfies Record<string, Direction>;
export const artistSortDefaults = { name: "asc", tracks: "desc" } as const satisfies Record<string, Direction>;

const dirParam = (value: unknown): Direction | undefined => (value === "asc" || value === "desc" ? value : undefined);

function sortedBrowse<S extends string>(defaults: Readonly<Record<S, Direction>>, fallback: NoInfer<S>) {
  const sorts = Object.keys(defaults) as S[];
  return (search: Record<string, unknown>): SortedSearch<S> => {
    const sort = enumParam(search.sort, sorts, fallback);
    const dir = dirParam(search.dir);
    const q = textParam(search.q);
    return { sort, ...(dir && dir !== defaults[sort] ? { dir } : {}), ...(q ? { q } : {}) };
  };
}

export const validateAlbumsSearch = sortedBrowse<keyof typeof albumSortDefaults>(albumSortDefaults, "artist");
export const validateArtistsSearch = sortedBrowse<keyof typeof artistSortDefaults>(artistSortDefaults, "name");

export interface SortedSearch<S extends string> {
  sort: S;
  dir?: Direction;
  q?: string;
}

const withQuery = <S extends string>(search: SortedSearch<S>, q: string | undefined): SortedSearch<S> => ({
  sort: search.sort,
  ...(search.dir === undefined ? {} : { dir: search.dir }),
  ...(q === undefined || q === "" ? {} : { q }),
});

/** The direction in force: the given one, else the sort's default. */
export function effectiveDirection<S extends string>(search: SortedSearch<S>, defaults: Readonly<Record<S, Direction>>): Direction {
  return search.dir ?? defaults[search.sort];
}

export function chooseSort<S extends string>(search: SortedSearch<S>, sort: S): SortedSearch<S> {
  return withQuery({ sort }, search.q);
}

export function flipDirection<S extends string>(search: SortedSearch<S>, defaults: Readonly<Record<S, Direction>>): SortedSearch<S> {
  const flipped: Direction = effectiveDirection(search, defaults) === "asc" ? "desc" : "asc";
  return withQuery(flipped === defaults[search.sort] ? { sort: search.sort } : { sort: search.sort, dir: flipped }, search.q);
}

/** The filter's settled text (already trimmed) in place of `q`; empty removes it. */
export function withFilter<S extends string>(search: SortedSearch<S>, text: string): SortedSearch<S> {
  return withQuery(search, text);
}
