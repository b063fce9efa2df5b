// The genres screens' rules on the rows of `genres_list`: the filter by the text fold, the two
// orders, the card's artwork, the row a path parameter names, and the artists' capped note.
import { foldText } from "../i18n/fold-text";
import type { GenreRowDto } from "../ipc/generated/wire-types";

export type GenreSort = "name" | "tracks";

/** The genres whose folded name holds the folded filter, in the order asked for. */
export function shownGenres(rows: readonly GenreRowDto[], filter: string, sort: GenreSort): GenreRowDto[] {
  const wanted = foldText(filter.trim());
  const kept = wanted === "" ? [...rows] : rows.filter((row) => foldText(row.genre).includes(wanted));
  if (sort === "tracks") kept.sort((a, b) => b.trackCount - a.trackCount || byName(a, b));
  return kept;
}

const byName = (a: GenreRowDto, b: GenreRowDto) => {
  const left = foldText(a.genre);
  const right = foldText(b.genre);
  return left < right ? -1 : left > right ? 1 : a.genre < b.genre ? -1 : a.genre > b.genre ? 1 : 0;
};

export type GenreArtwork = { kind: "cover"; hash: string | null } | { kind: "mosaic"; hashes: string[] };

/** One cover below two hashes (none: a placeholder); else four tiles from the first four, repeated in order. */
export function genreArtwork(hashes: readonly string[]): GenreArtwork {
  const usable = hashes.filter((hash) => hash !== "");
  if (usable.length < 2) return { kind: "cover", hash: usable[0] ?? null };
  const first = usable.slice(0, 4);
  return { kind: "mosaic", hashes: Array.from({ length: 4 }, (_, i) => first[i % first.length]!) };
}

/** The row whose folded name equals the folded parameter. */
export function genreRowFor(rows: readonly GenreRowDto[] | undefined, name: string): GenreRowDto | undefined {
  const wanted = foldText(name);
  return rows?.find((row) => foldText(row.genre) === wanted);
}

/** The number of rows the capped note names, or null when every artist was received. */
export function cappedArtistCount(total: number, received: number): number | null {
  return total > received ? received : null;
}
