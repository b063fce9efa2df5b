// The artist page's albums: newest first (a missing year counts as 0, so it comes last), then by
// title compared by base letters (case and accents ignored) in the interface language, then by
// id; those of more than 3 songs are Albums, the others Singles & EPs.
import { artistSortDefaults } from "../library/browse-search";
import type { AlbumRowDto } from "../ipc/generated/wire-types";

export { artistSortDefaults };
export type ArtistSort = keyof typeof artistSortDefaults;
export const artistSorts = Object.keys(artistSortDefaults) as ArtistSort[];

/** Most songs a single or EP has. */
export const singleMaxTracks = 3;
export const topSongsShown = 5;

export function splitArtistAlbums(albums: readonly AlbumRowDto[], language: string): { albums: AlbumRowDto[]; singles: AlbumRowDto[] } {
  const collator = new Intl.Collator(language, { sensitivity: "base" });
  const sorted = [...albums].sort((a, b) => (b.year ?? 0) - (a.year ?? 0) || collator.compare(a.album, b.album) || a.albumId - b.albumId);
  return { albums: sorted.filter((row) => row.trackCount > singleMaxTracks), singles: sorted.filter((row) => row.trackCount <= singleMaxTracks) };
}
