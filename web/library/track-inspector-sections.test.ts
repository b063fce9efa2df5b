import { describe, expect, it } from "vitest";

import { trackDetailsFixture } from "../test/fake-core/track-details-fixture";
import { inspectorSections, type InspectorSectionId } from "./track-inspector-sections";
import type { TrackDetailsDto } from "../ipc/generated/wire-types";

const rowsOf = (details: TrackDetailsDto, id: InspectorSectionId) => inspectorSections(details, "en").find((section) => section.id === id)!.rows;
/** A section as "label: value" lines, a copyable value marked with "⧉". */
const lines = (details: TrackDetailsDto, id: InspectorSectionId) =>
  rowsOf(details, id).map((row) => `${row.label === null ? "" : `${row.label}: `}${row.value}${row.copy ? " ⧉" : ""}`);

const technical = (over: Partial<TrackDetailsDto["technical"]>) => ({ ...trackDetailsFixture(1).technical, ...over });
const gain = (over: Partial<TrackDetailsDto["technical"]["replayGain"]>) => technical({ replayGain: { ...trackDetailsFixture(1).technical.replayGain, ...over } });

describe("the inspector's sections", () => {
  it("come in their order, with their titles", () => {
    expect(inspectorSections(trackDetailsFixture(1), "en").map((section) => section.title)).toEqual(["Tags", "Technical", "File", "Listening", "Lyrics", "Online match"]);
  });

  it.each<[string, InspectorSectionId, Partial<TrackDetailsDto>, string[]]>([
    ["missing title tags read Not set and offer nothing to copy", "tags", { title: "", artist: "A", album: "" }, ["Title: Not set", "Artist: A ⧉", "Album: Not set"]],
    [
      "the optional tags appear in order, only when present; Compilation is not copied",
      "tags",
      { title: "T", artist: "A", album: "B", albumArtist: "AA", composer: "C", genre: "G", year: 2021, dateText: "2021-03-04", trackNum: 3, trackTotal: 12, discNum: 1, bpm: 128.44, compilation: true, isrc: "USRC17607839", comment: "line 1\nline 2" },
      ["Title: T ⧉", "Artist: A ⧉", "Album: B ⧉", "Album artist: AA ⧉", "Composer: C ⧉", "Genre: G ⧉", "Year: 2021 ⧉", "Date: 2021-03-04 ⧉", "Track: 3 of 12 ⧉", "Disc: 1 ⧉", "BPM: 128.4 ⧉", "Compilation: Yes", "ISRC: USRC17607839 ⧉", "Comment: line 1\nline 2 ⧉"],
    ],
    ["a date that is only the year is not repeated", "tags", { title: "T", artist: "A", album: "B", year: 2021, dateText: "2021" }, ["Title: T ⧉", "Artist: A ⧉", "Album: B ⧉", "Year: 2021 ⧉"]],
    ["unknown stream facts leave only the duration and the empty ReplayGain", "technical", { durationMs: 245_000 }, ["Duration: 4:05", "ReplayGain: Not set"]],
    [
      "every stream fact, and only the gains present",
      "technical",
      { durationMs: 245_000, technical: { ...gain({ trackGainDb: -6.5, albumPeak: 0.988 }), codec: "FLAC", container: "FLAC", bitrateKbps: 1411, sampleRateHz: 96_000, bitDepth: 24, channels: 6, sizeBytes: 1_500_000 } },
      ["Format: FLAC", "Bitrate: 1,411 kbps", "Sample rate: 96 kHz", "Bit depth: 24-bit", "Channels: 6 channels", "Duration: 4:05", "File size: 1.5 MB", "Track gain: -6.5 dB", "Album peak: 0.988"],
    ],
    ["a stream fact of 0 is unknown", "technical", { durationMs: 1000, technical: technical({ bitrateKbps: 0, channels: 0 }) }, ["Duration: 0:01", "ReplayGain: Not set"]],
    ["the path can be copied", "file", { path: "/m/a.flac", addedAt: Date.UTC(2024, 2, 5, 12) }, ["Path: /m/a.flac ⧉", "Added to the library: March 5, 2024"]],
    ["never played or skipped: one row", "listening", {}, ["Plays: Never played"]],
    [
      "a skip alone counts as listening",
      "listening",
      { stats: { playCount: 0, skipCount: 2, totalPlayedMs: 45_000, firstPlayedAt: null, lastPlayedAt: Date.UTC(2025, 0, 9, 12) } },
      ["Plays: 0", "Skips: 2", "Time listened: 45s", "First played: Not set", "Last played: January 9, 2025"],
    ],
    ["no lyrics", "lyrics", {}, ["Source: No lyrics"]],
    ["one row per source; a source without a text of its own is shown as named", "lyrics", { lyricsSources: ["embedded", "sidecar", "user", "online"] }, ["Source: In the file's tags", "Source: A .lrc or .txt file next to it", "Source: Written or imported by you", "Source: online"]],
    ["a MusicBrainz id", "match", { hasMusicbrainzId: true }, ["The file carries a MusicBrainz id."]],
    ["no MusicBrainz id", "match", {}, ["Not matched online."]],
  ])("%s", (_reason, id, over, expected) => {
    expect(lines(trackDetailsFixture(1, over), id)).toEqual(expected);
  });
});
