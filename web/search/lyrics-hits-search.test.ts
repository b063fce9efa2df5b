import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { newFakeCore } from "../test/fake-core/bridge-module";
import type { FakeCore } from "../test/fake-core/fake-core";
import { trackRowsOptions } from "../library/track-queries";
import { startLyricsHitsSearch, type LyricsTextWanted } from "./lyrics-hits-search";

vi.mock("../ipc/bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

let core: FakeCore;
let client: QueryClient;
const settle = () => vi.advanceTimersByTimeAsync(50);

beforeEach(() => {
  vi.useFakeTimers();
  core = newFakeCore();
  client = new QueryClient({ defaultOptions: { queries: { staleTime: Number.POSITIVE_INFINITY, retry: false } } });
});
afterEach(() => {
  client.clear();
  vi.useRealTimers();
});

const glassHits = [
  { trackId: 12, snippet: "under the \u0001glass\u0002" },
  { trackId: 999, snippet: "a song no longer there" },
  { trackId: 4, snippet: "\u0001glass\u0002 again" },
];

describe("the Lyrics tab's search started as the text settles", () => {
  it.each<[string, string, typeof glassHits, (wanted: LyricsTextWanted) => void, string[], number[][]]>([
    ["a text of one character asks nothing", " g ", glassHits, () => {}, [], []],
    ["an answer for the wanted text asks for its hits' songs in one read", "  glass ", glassHits, () => {}, ["glass"], [[4, 12, 999]]],
    ["an answer without hits asks for no songs", "glass", [], () => {}, ["glass"], []],
    ["an answer for a text typed over asks for no songs", "glass", glassHits, (wanted) => (wanted.current = "glassy"), ["glass"], []],
    ["an answer once the tab has gone asks for no songs", "glass", glassHits, (wanted) => (wanted.current = null), ["glass"], []],
  ])("%s", async (_why, query, hits, meanwhile, searched, read) => {
    core.state.lyrics.searchAnswer = { enabled: true, pending: 0, hits };
    core.slow("lyrics_search", 20);
    const wanted: LyricsTextWanted = { current: null };
    startLyricsHitsSearch(client, query, wanted);
    meanwhile(wanted);
    await settle();
    expect(core.callsOf("lyrics_search").map((call) => call.args)).toEqual(searched.map((text) => ({ query: text, limit: null })));
    expect(core.callsOf("tracks_by_ids").map((call) => call.args)).toEqual(read.map((ids) => ({ ids })));
    // Under the key the tab's rows read, so the tab finds that read instead of asking again.
    if (read.length > 0) expect(client.getQueryState(trackRowsOptions(hits.map((hit) => hit.trackId)).queryKey)?.status).toBe("success");
  });

  it("asks once for a text on its way or answered, whoever asks again", async () => {
    core.state.lyrics.searchAnswer = { enabled: true, pending: 0, hits: glassHits };
    core.slow("lyrics_search", 20);
    const wanted: LyricsTextWanted = { current: null };
    startLyricsHitsSearch(client, "glass", wanted);
    startLyricsHitsSearch(client, "glass ", wanted);
    await settle();
    startLyricsHitsSearch(client, "glass", wanted);
    await settle();
    expect(core.callsOf("lyrics_search")).toHaveLength(1);
    expect(core.callsOf("tracks_by_ids")).toHaveLength(1);
  });
});
