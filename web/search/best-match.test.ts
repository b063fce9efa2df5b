import { describe, expect, it } from "vitest";

import { bestMatch, type BestMatch, type BestMatchCandidates } from "./best-match";
import { trackRowFixture } from "../test/fake-core/track-row-fixture";
import type { AlbumRowDto, ArtistRowDto, TrackRowDto } from "../ipc/generated/wire-types";

const track = (id: number, title: string): TrackRowDto => trackRowFixture(id, { title });

const album = (albumId: number, title: string): AlbumRowDto => ({
  albumId,
  album: title,
  artist: "Someone",
  artistId: 1,
  coverHash: "",
  year: null,
  trackCount: 10,
  durationMs: 1_800_000,
});

const artist = (artistId: number, name: string): ArtistRowDto => ({
  artistId,
  artist: name,
  coverHash: "",
  trackCount: 10,
  albumCount: 1,
  appearsOnCount: 0,
  durationMs: 1_800_000,
});

const none: BestMatchCandidates = { tracks: [], albums: [], artists: [], playlists: [] };

/** What a match names, to compare rows in a table. */
function named(match: BestMatch | null): string | null {
  if (match === null) return null;
  switch (match.kind) {
    case "track":
      return `track ${match.track.title} at ${match.index}`;
    case "album":
      return `album ${match.album.album}`;
    case "artist":
      return `artist ${match.artist.artist}`;
    case "playlist":
      return `playlist ${match.playlist.name}`;
  }
}

describe("the best match", () => {
  it.each<[string, string, BestMatchCandidates, string | null]>([
    ["a query of filter terms alone picks the first song", "is:liked", { ...none, tracks: [track(1, "Liked One"), track(2, "is:liked")], albums: [album(1, "is:liked")] }, "track Liked One at 0"],
    [
      "an artist named exactly as the query beats an album and a song of that name",
      "Glass",
      { ...none, tracks: [track(1, "Glass")], albums: [album(1, "Glass")], artists: [artist(1, "Glasser"), artist(2, "glass")] },
      "artist glass",
    ],
    ["an exact album title beats an exact song title", "blue", { ...none, tracks: [track(1, "Blue")], albums: [album(1, "Blue")] }, "album Blue"],
    ["an exact playlist name beats an exact song title", "drive", { ...none, tracks: [track(1, "Drive")], playlists: [{ name: "Drive" }] }, "playlist Drive"],
    ["an exact artist name beats an exact playlist name", "drive", { ...none, artists: [artist(1, "Drive")], playlists: [{ name: "Drive" }] }, "artist Drive"],
    ["an exact album title beats an exact playlist name", "Drive", { ...none, albums: [album(1, "drive")], playlists: [{ name: "DRIVE" }] }, "album drive"],
    [
      "a song whose title starts with the query beats a playlist whose name does",
      "night",
      { ...none, tracks: [track(1, "Other"), track(2, "Nightfall")], playlists: [{ name: "Night drive" }] },
      "track Nightfall at 1",
    ],
    ["a prefix artist beats a prefix album and song", "sun", { ...none, tracks: [track(1, "Sunday")], albums: [album(1, "Sunrise")], artists: [artist(1, "Sunn")] }, "artist Sunn"],
    ["an accented query finds the unaccented artist", "Forró", { ...none, tracks: [track(1, "Something")], artists: [artist(1, "FORRO")] }, "artist FORRO"],
    ["an unaccented query finds the accented song", "cafe", { ...none, tracks: [track(1, "Café del Mar")] }, "track Café del Mar at 0"],
    ["filter terms are left out of the comparison", 'artist:"x" glass', { ...none, tracks: [track(1, "Other"), track(2, "Glass Field")] }, "track Glass Field at 1"],
    ["without a name match, the first song", "zzz", { ...none, tracks: [track(1, "Alpha")], albums: [album(1, "Beta")] }, "track Alpha at 0"],
    ["without songs, the first album", "zzz", { ...none, albums: [album(1, "Beta")], artists: [artist(1, "Gamma")] }, "album Beta"],
    ["without songs or albums, the first artist", "zzz", { ...none, artists: [artist(1, "Gamma")], playlists: [{ name: "Delta" }] }, "artist Gamma"],
    ["a playlist only when nothing else is there", "zzz", { ...none, playlists: [{ name: "Delta" }] }, "playlist Delta"],
    ["nothing at all gives none", "glass", none, null],
  ])("%s", (_reason, query, found, expected) => {
    expect(named(bestMatch(query, found))).toBe(expected);
  });
});
