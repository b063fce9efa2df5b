import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { emptyQueryItemLimit, paletteSections, queryItemLimit, runPalettePass, type PassState } from "./palette-pass";
import { paletteProviderRegistry, registerPaletteProvider, type PaletteAnswer, type PaletteItem, type PaletteProvider } from "./palette-providers";

vi.mock("../ipc/bridge.js", () => ({ invoke: () => Promise.resolve(null) }));

const items = (prefix: string, count: number): PaletteItem[] => Array.from({ length: count }, (_, i) => ({ id: `${prefix}${i}`, label: `${prefix} ${i}`, run: () => {} }));

const provider = (id: string, order: number, getItems: (query: string, signal: AbortSignal) => PaletteAnswer): PaletteProvider => ({ id, groupLabel: id, order, getItems });

/** A promise with its resolve and reject at hand. */
function deferred() {
  let resolve!: (value: readonly PaletteItem[]) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<readonly PaletteItem[]>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function collect() {
  const states: PassState[] = [];
  const publish = (state: PassState) => states.push(state);
  const last = () => states.at(-1);
  const ids = (providerId: string) => last()?.answers.get(providerId)?.map((item) => item.id);
  return { states, publish, last, ids };
}

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("a palette pass", () => {
  it.each<[string, string, number]>([
    ["a query", "open", queryItemLimit],
    ["an empty query", "", emptyQueryItemLimit],
  ])("cuts 40 items to the limit of %s", (_why, query, expected) => {
    const out = collect();
    runPalettePass([provider("actions", 0, () => items("a", 40))], query, new AbortController().signal, new Map(), out.publish);
    expect(out.ids("actions")).toHaveLength(expected);
  });

  it("shows array answers at once and a promise's when it arrives, busy until then", async () => {
    const later = deferred();
    const out = collect();
    runPalettePass([provider("now", 0, () => items("n", 2)), provider("later", 1, () => later.promise)], "q", new AbortController().signal, new Map(), out.publish);
    expect(out.states).toHaveLength(1);
    expect(out.last()?.busy).toBe(true);
    expect(out.ids("now")).toEqual(["n0", "n1"]);
    later.resolve(items("l", 1));
    await later.promise;
    await Promise.resolve();
    expect(out.last()?.busy).toBe(false);
    expect(out.ids("later")).toEqual(["l0"]);
  });

  it("keeps the last answers until the new ones arrive", async () => {
    const later = deferred();
    const out = collect();
    const previous = new Map([["songs", items("old", 3)]]);
    runPalettePass([provider("songs", 10, () => later.promise)], "glasx", new AbortController().signal, previous, out.publish);
    expect(out.ids("songs")).toEqual(["old0", "old1", "old2"]);
    later.resolve(items("new", 1));
    await later.promise;
    await Promise.resolve();
    expect(out.ids("songs")).toEqual(["new0"]);
  });

  it("publishes nothing once aborted: a late answer of an old pass is ignored, the newer pass wins", async () => {
    const first = deferred();
    const out = collect();
    const oldPass = new AbortController();
    runPalettePass([provider("songs", 10, () => first.promise)], "gla", oldPass.signal, new Map(), out.publish);
    oldPass.abort();
    runPalettePass([provider("songs", 10, () => items("new", 2))], "glass", new AbortController().signal, new Map(), out.publish);
    const before = out.states.length;
    first.resolve(items("stale", 5));
    await first.promise;
    await Promise.resolve();
    expect(out.states).toHaveLength(before);
    expect(out.ids("songs")).toEqual(["new0", "new1"]);
  });

  it("an already aborted pass changes no section", () => {
    const out = collect();
    const aborted = new AbortController();
    aborted.abort();
    runPalettePass([provider("actions", 0, () => items("a", 2))], "a", aborted.signal, new Map(), out.publish);
    expect(out.states).toEqual([]);
  });

  it("a provider that throws or rejects shows nothing and the others still answer", async () => {
    const rejected = deferred();
    const out = collect();
    const providers = [
      provider("throws", 0, () => {
        throw new Error("broken");
      }),
      provider("rejects", 1, () => rejected.promise),
      provider("fine", 2, () => items("f", 1)),
    ];
    runPalettePass(providers, "q", new AbortController().signal, new Map([["throws", items("old", 1)]]), out.publish);
    rejected.reject(new Error("refused"));
    await rejected.promise.catch(() => {});
    await Promise.resolve();
    const sections = paletteSections(providers, out.last()?.answers ?? new Map());
    expect(sections.map((section) => section.provider.id)).toEqual(["fine"]);
    expect(out.last()?.busy).toBe(false);
    expect(console.warn).toHaveBeenCalledTimes(2);
  });
});

describe("the provider registry", () => {
  beforeEach(() => paletteProviderRegistry.setState({ providers: new Map() }));

  it("unregistering an old provider after a new one took its id leaves the new one", () => {
    const old = provider("songs", 10, () => []);
    const replacement = provider("songs", 10, () => []);
    const unregisterOld = registerPaletteProvider(old);
    const unregisterNew = registerPaletteProvider(replacement);
    unregisterOld();
    expect(paletteProviderRegistry.getState().providers.get("songs")).toBe(replacement);
    unregisterNew();
    expect(paletteProviderRegistry.getState().providers.size).toBe(0);
  });
});
