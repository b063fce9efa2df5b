import type { TrackDetailsDto, TrackRowDto } from "../../ipc/generated/wire-types";
// The full details of one track in the core's wire form, for tests that name one by hand and
// for the fake core's answers over its generated library.

export function trackDetailsFixture(id: number, over: Partial<TrackDetailsDto> = {}): TrackDetailsDto {
  return {
    id,
    title: `Track ${id}`,
    artist: "Artist",
    album: "Album",
    albumArtist: null,
    composer: null,
    genre: null,
    year: null,
    dateText: null,
    trackNum: null,
    trackTotal: null,
    discNum: null,
    discTotal: null,
    bpm: null,
    compilation: false,
    isrc: null,
    comment: null,
    durationMs: 200_000,
    coverHash: "",
    addedAt: 0,
    path: `/music/Track ${id}.flac`,
    unavailable: false,
    technical: {
      container: null,
      codec: null,
      bitrateKbps: null,
      sampleRateHz: null,
      bitDepth: null,
      channels: null,
      sizeBytes: 0,
      replayGain: { trackGainDb: null, trackPeak: null, albumGainDb: null, albumPeak: null },
    },
    stats: { playCount: 0, skipCount: 0, totalPlayedMs: 0, firstPlayedAt: null, lastPlayedAt: null },
    lyricsSources: [],
    hasMusicbrainzId: false,
    ...over,
  };
}

/** The details of a list row: its tags, and the stream facts of a plain CD-quality FLAC file. */
export function detailsOfRow(row: TrackRowDto, over: Partial<TrackDetailsDto> = {}): TrackDetailsDto {
  return trackDetailsFixture(row.id, {
    title: row.title,
    artist: row.artist,
    album: row.album,
    albumArtist: row.albumArtist,
    genre: row.genre,
    year: row.year,
    trackNum: row.trackNum,
    trackTotal: row.trackTotal,
    discNum: row.discNum,
    durationMs: row.durationMs,
    coverHash: row.coverHash,
    addedAt: row.addedAt,
    unavailable: row.unavailable,
    path: `/music/${row.artist}/${row.album}/${row.title}.flac`,
    technical: {
      container: "FLAC",
      codec: row.codec?.toUpperCase() ?? null,
      bitrateKbps: 1411,
      sampleRateHz: 44_100,
      bitDepth: 16,
      channels: 2,
      sizeBytes: 35_280_000,
      replayGain: { trackGainDb: null, trackPeak: null, albumGainDb: null, albumPeak: null },
    },
    ...over,
  });
}
