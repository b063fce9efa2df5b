import { QueryClient, QueryObserver } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { newFakeCore } from "../test/fake-core/bridge-module";
import type { FakeCore } from "../test/fake-core/fake-core";
import { subscribeEffects } from "../ipc/event-effects";
import { createLibraryScanStore } from "../ipc/library-scan-store";
import { libraryApi } from "../ipc/library-api";
import { createPlayerStore } from "../ipc/player-store";
import type { Lyrics, LyricsSource, OnlineLyricsOutcome, TrackLyrics } from "../ipc/generated/wire-types";
import { onlineLookupOptions } from "./lyrics-queries";
import { trackLyricsOptions } from "./track-lyrics-query";
import { wantsOnlineLookup } from "./lyric-times";

vi.mock("../ipc/bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

let core: FakeCore;
let client: QueryClient;
const settle = () => vi.advanceTimersByTimeAsync(50);

const plain: Lyrics = { kind: "plain", lines: [{ text: "From the tags" }], meta: { offsetMs: 0 } };
const synced: Lyrics = { kind: "synced", lines: [{ startMs: 1000, text: "Found online" }], meta: { offsetMs: 0 } };

beforeEach(() => {
  vi.useFakeTimers();
  core = newFakeCore();
  client = new QueryClient({ defaultOptions: { queries: { staleTime: Number.POSITIVE_INFINITY, retry: false } } });
});
afterEach(() => {
  client.clear();
  vi.useRealTimers();
});

/** Watches a track's lyrics and, as the views do, the lookup once the lyrics call for it. */
async function view(trackId: number, allowed: boolean) {
  const lyrics = new QueryObserver(client, trackLyricsOptions(trackId));
  const lookup = new QueryObserver(client, { ...onlineLookupOptions(client, trackId, allowed), enabled: false });
  const follow = (data: TrackLyrics | undefined) =>
    lookup.setOptions({ ...onlineLookupOptions(client, trackId, allowed), enabled: wantsOnlineLookup(allowed, data && { kind: data.lyrics.kind, source: data.source }) });
  const stops = [lyrics.subscribe((result) => follow(result.data)), lookup.subscribe(() => {})];
  await settle();
  return {
    lyrics: () => client.getQueryData<TrackLyrics>(trackLyricsOptions(trackId).queryKey),
    outcome: () => lookup.getCurrentResult().data,
    stop: () => stops.forEach((stop) => stop()),
  };
}

function store(trackId: number, source: LyricsSource, lyrics: Lyrics) {
  core.state.lyrics.tracks[trackId] = { texts: { [source]: lyrics }, offsets: {} };
}

describe("the automatic online lookup", () => {
  it.each<[string, LyricsSource, boolean, OnlineLyricsOutcome, number]>([
    ["plain text from the tags with online allowed looks up once", "embedded", true, "notFound", 1],
    ["the user's own text never", "user", true, "notFound", 0],
    ["online lyrics never", "online", true, "notFound", 0],
    ["online not allowed never", "embedded", false, "notFound", 0],
  ])("%s", async (_why, source, allowed, answer, calls) => {
    store(4, source, plain);
    core.state.lyrics.onlineAnswer = answer;
    const shown = await view(4, allowed);
    expect(core.state.lyrics.onlineFetchCalls).toBe(calls);
    expect(core.callsOf("lyrics_online_fetch").map((call) => call.args)).toEqual(calls ? [{ trackId: 4 }] : []);
    shown.stop();
  });

  it('an answer "off" is no failure and leaves the lyrics as they were', async () => {
    store(4, "embedded", plain);
    const shown = await view(4, true);
    expect(shown.outcome()).toBe("off");
    expect(core.callsOf("lyrics_get")).toHaveLength(1);
    expect(shown.lyrics()?.lyrics).toEqual(plain);
  });

  it('"saved" reads the track\'s lyrics again, and the lookup is not repeated for them', async () => {
    store(4, "embedded", plain);
    core.state.lyrics.onlineAnswer = "saved";
    core.state.lyrics.onlineText = synced;
    const shown = await view(4, true);
    expect(shown.outcome()).toBe("saved");
    expect(core.callsOf("lyrics_get")).toHaveLength(2);
    expect(shown.lyrics()).toMatchObject({ source: "online", lyrics: synced });
    expect(core.state.lyrics.onlineFetchCalls).toBe(1);
  });

  it("a library:changed refreshes the lyrics but sends no second lyrics_online_fetch", async () => {
    store(4, "embedded", plain);
    core.state.lyrics.onlineAnswer = "notFound";
    const shown = await view(4, true);
    const context = { client, player: createPlayerStore({ now: () => 0 }), scan: createLibraryScanStore(libraryApi, client), now: () => 0 };
    const stop = subscribeEffects(context, ["libraryChanged"]);
    await settle();
    for (let batch = 0; batch < 3; batch++) {
      core.emit("library:changed", null);
      await settle();
    }
    expect(core.callsOf("lyrics_get")).toHaveLength(4);
    expect(core.state.lyrics.onlineFetchCalls).toBe(1);
    stop();
    shown.stop();
  });

  it("a failed lookup is not retried", async () => {
    store(4, "embedded", plain);
    core.reject("lyrics_online_fetch", { code: "ONLINE_RATE_LIMITED", message: "slow down", severity: "warning", context: null });
    const shown = await view(4, true);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(core.callsOf("lyrics_online_fetch")).toHaveLength(1);
    expect(shown.lyrics()?.lyrics).toEqual(plain);
  });
});
