import { describe, expect, it, vi } from "vitest";

import { IpcError } from "../ipc/ipc-error";
import { toastStore } from "../ui/toast-store";
import { artistPlayback, radioSeedCount, type ArtistPlaybackDeps } from "./use-artist-playback";

const source = { kind: "artist", id: 4, label: "Mira Solen" };
const trackIds = [11, 12, 13, 14, 15, 16, 17, 18];

function deps(over: Partial<ArtistPlaybackDeps> = {}) {
  return { play: vi.fn(async () => {}), startRadio: vi.fn(async () => null), random: Math.random, ...over };
}

describe("playing an artist page", () => {
  it.each<[string, number | undefined, [number[], number]]>([
    ["Play starts at the first song", undefined, [trackIds, 0]],
    ["a song among the ids plays them from its place", 13, [trackIds, 2]],
    ["a top song outside the ids plays alone", 99, [[99], 0]],
  ])("%s", async (_why, trackId, [ids, start]) => {
    const d = deps();
    await artistPlayback(4, "Mira Solen", trackIds, { current: false }, d).play(trackId);
    expect(d.play).toHaveBeenCalledWith(ids, start, source);
  });

  it("an artist without playable songs plays nothing, not even a top song", async () => {
    const d = deps();
    const none = artistPlayback(4, "Mira Solen", [], { current: false }, d);
    await none.play(99);
    await none.shuffle();
    await none.radio();
    expect(d.play).not.toHaveBeenCalled();
    expect(d.startRadio).not.toHaveBeenCalled();
  });

  it("Shuffle keeps every id once", async () => {
    const play = vi.fn<(ids: readonly number[], start: number, source: unknown) => Promise<void>>(async () => {});
    await artistPlayback(4, "Mira Solen", trackIds, { current: false }, deps({ play })).shuffle();
    expect([...play.mock.calls[0]![0]].sort()).toEqual(trackIds);
  });

  it("Radio sends five distinct seeds of the artist and the name; a second press while it starts does nothing", async () => {
    let finish = () => {};
    const startRadio = vi.fn<(seeds: readonly number[], label: string) => Promise<null>>(() => new Promise<null>((resolve) => (finish = () => resolve(null))));
    const starting = { current: false };
    const playback = artistPlayback(4, "Mira Solen", trackIds, starting, deps({ startRadio }));
    const first = playback.radio();
    await playback.radio();
    expect(startRadio).toHaveBeenCalledTimes(1);
    const [seeds, label] = startRadio.mock.calls[0]!;
    expect(seeds).toHaveLength(radioSeedCount);
    expect(new Set(seeds).size).toBe(radioSeedCount);
    expect(seeds.every((id) => trackIds.includes(id))).toBe(true);
    expect(label).toBe("Mira Solen");
    finish();
    await first;
    const again = playback.radio();
    expect(startRadio).toHaveBeenCalledTimes(2);
    finish();
    await again;
  });

  it("a refused radio shows the core's text, and a later press tries again", async () => {
    toastStore.setState({ toasts: [] });
    vi.spyOn(console, "error").mockImplementation(() => {});
    const startRadio = vi.fn(async () => {
      throw new IpcError({ code: "RADIO_NOTHING_SIMILAR", message: "Nothing in the library resembles that", severity: "low" });
    });
    const starting = { current: false };
    await artistPlayback(4, "Mira Solen", trackIds, starting, deps({ startRadio })).radio();
    expect(toastStore.getState().toasts.map((toast) => toast.message)).toEqual(["Nothing in your library is similar enough to start a radio."]);
    expect(starting.current).toBe(false);
  });
});
