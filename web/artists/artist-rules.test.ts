import { describe, expect, it } from "vitest";

import { splitArtistAlbums } from "./artist-rules";
import type { AlbumRowDto } from "../ipc/generated/wire-types";

const album = (albumId: number, album: string, trackCount: number, year: number | null): AlbumRowDto => ({
  albumId,
  album,
  artist: "Mira Solen",
  artistId: 1,
  coverHash: "",
  year,
  trackCount,
  durationMs: trackCount * 200_000,
});
const ids = (rows: AlbumRowDto[]) => rows.map((row) => row.albumId);

describe("the artist page's albums", () => {
  it("newest first with a missing year last; more than 3 songs are albums, the rest singles", () => {
    const split = splitArtistAlbums([album(1, "Twelve", 12, 2001), album(2, "Two", 2, 2003), album(3, "Ten", 10, null)], "en");
    expect(ids(split.albums)).toEqual([1, 3]);
    expect(ids(split.singles)).toEqual([2]);
  });

  it.each<[string, AlbumRowDto[], number[]]>([
    ["3 songs is a single, 4 an album", [album(1, "Three", 3, 2000), album(2, "Four", 4, 2000)], [2]],
    ["a year's albums by title, case and accents aside", [album(1, "b", 5, 2000), album(2, "Ármada", 5, 2000), album(3, "Cedar", 5, 2000)], [2, 1, 3]],
    ["equal titles by id", [album(9, "Éclair", 5, 2000), album(4, "eclair", 5, 2000)], [4, 9]],
  ])("%s", (_why, rows, albums) => {
    expect(ids(splitArtistAlbums(rows, "en").albums)).toEqual(albums);
  });
});
