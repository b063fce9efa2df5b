import type { TrackRowDto } from "../../ipc/generated/wire-types";
// A plain track row in the core's wire form, for tests that name one or two rows by hand.

export function trackRowFixture(id: number, over: Partial<TrackRowDto> = {}): TrackRowDto {
  return {
    id,
    title: `Track ${id}`,
    artist: "Artist",
    album: "Album",
    albumArtist: null,
    genre: null,
    year: null,
    trackNum: null,
    trackTotal: null,
    discNum: null,
    durationMs: 200_000,
    coverHash: "",
    codec: null,
    lossless: false,
    liked: false,
    rating: null,
    addedAt: 0,
    unavailable: false,
    ...over,
  };
}
