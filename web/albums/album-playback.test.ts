import { describe, expect, it, vi } from "vitest";

import { trackRowFixture } from "../test/fake-core/track-row-fixture";
import { albumPlayback } from "./use-album-playback";
import type { AlbumPageDetailDto } from "../ipc/generated/wire-types";

// Songs 1 to 5, the third of which has lost its file.
const page: AlbumPageDetailDto = {
  album: { albumId: 7, album: "", artist: "Mira Solen", artistId: 1, coverHash: "", year: 2020, trackCount: 5, durationMs: 1_000_000 },
  tracks: [1, 2, 3, 4, 5].map((id) => trackRowFixture(id, { unavailable: id === 3 })),
  moreByArtist: [],
  liked: false,
  playCount: 0,
  lossless: false,
  hiRes: false,
  maxBitDepth: null,
  maxSampleRateHz: null,
  truncated: false,
};
const source = { kind: "album", id: 7, label: "" };

describe("playing an album page", () => {
  it.each<[string, number | undefined, [number[], number] | null]>([
    ["Play starts at the first playable song", undefined, [[1, 2, 4, 5], 0]],
    ["a song plays the album from its place among the playable ones", 4, [[1, 2, 4, 5], 2]],
    ["a song whose file is missing does nothing", 3, null],
    ["a song not on the page does nothing", 99, null],
  ])("%s", async (_why, trackId, expected) => {
    const play = vi.fn(async () => {});
    await albumPlayback(page, play).play(trackId);
    if (expected === null) expect(play).not.toHaveBeenCalled();
    else expect(play).toHaveBeenCalledWith(expected[0], expected[1], source);
  });

  it("Shuffle plays every playable id once, from the start, labelled with the title as stored", async () => {
    const play = vi.fn<(ids: readonly number[], start: number, source: unknown) => Promise<void>>(async () => {});
    await albumPlayback(page, play, () => 0).shuffle();
    const [ids, start, given] = play.mock.calls[0]!;
    expect([...ids].sort()).toEqual([1, 2, 4, 5]);
    expect(ids).not.toEqual([1, 2, 4, 5]);
    expect([start, given]).toEqual([0, source]);
  });

  it("an album with nothing playable plays nothing", async () => {
    const play = vi.fn(async () => {});
    const none = albumPlayback({ ...page, tracks: page.tracks.map((track) => ({ ...track, unavailable: true })) }, play);
    await none.play();
    await none.shuffle();
    expect(play).not.toHaveBeenCalled();
  });
});
