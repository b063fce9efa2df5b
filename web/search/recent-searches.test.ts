import type { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { createQueryClient } from "../ipc/query-client";
import { queryKeys } from "../ipc/query-keys";
import { newFakeCore } from "../test/fake-core/bridge-module";
import type { FakeCore } from "../test/fake-core/fake-core";
import { settingsFixture } from "../test/fake-core/settings-fixture";
import { cleanRecentSearch, withRecentSearch } from "./recent-searches";
import { rememberSearch } from "./use-recent-searches";
import type { Settings } from "../ipc/generated/wire-types";

vi.mock("../ipc/bridge.js", async () => (await import("../test/fake-core/bridge-module")).bridgeModule);

const twenty = Array.from({ length: 20 }, (_, i) => `query ${i + 1}`);
const emoji = "🎵".repeat(250);

describe("the recent searches' rules", () => {
  it.each<[string, readonly string[], string, readonly string[]]>([
    ["a repeat in another letter case moves to the front in the new form", ["rock", "jazz", "folk"], "Jazz", ["Jazz", "rock", "folk"]],
    ["a 21st entry drops the oldest", twenty, "new", ["new", ...twenty.slice(0, 19)]],
    ["control runs become one blank", [], "a\u0000\u0001b", ["a b"]],
    ["DEL and tabs count as control characters; the text is trimmed", ["x"], "\u007f\tsoul  train\n", ["soul  train", "x"]],
    ["a text of blanks and controls changes nothing", ["x"], " \u0000 ", ["x"]],
  ])("%s", (_reason, before, text, after) => {
    expect(withRecentSearch(before, text)).toEqual(after);
  });

  it("cuts a text to 200 code points, not UTF-16 units, and trims what the cut leaves", () => {
    const cut = cleanRecentSearch(emoji);
    expect(Array.from(cut)).toHaveLength(200);
    expect(cut).toBe("🎵".repeat(200));
    expect(cleanRecentSearch(`${"a".repeat(199)} tail`)).toBe("a".repeat(199));
  });
});

describe("remembering a search", () => {
  let core: FakeCore;
  let client: QueryClient;
  const settle = () => vi.advanceTimersByTimeAsync(50);
  const withSettings = (general: Partial<Settings["general"]>, privateSession = false) => {
    const settings = settingsFixture();
    const value = { ...settings, general: { ...settings.general, ...general }, playback: { ...settings.playback, privateSession } };
    core.state.settings = structuredClone(value);
    client.setQueryData(queryKeys.settings(), value);
  };
  const recent = () => client.getQueryData<Settings>(queryKeys.settings())?.general.recentSearches;
  const writes = () => core.callsOf("update_settings").map((call) => call.args);

  beforeEach(() => {
    vi.useFakeTimers();
    core = newFakeCore();
    client = createQueryClient();
  });
  afterEach(() => {
    client.clear();
    vi.useRealTimers();
  });

  it("writes the whole general group with the new list first", async () => {
    withSettings({ recentSearches: ["jazz"] });
    rememberSearch(client, "Jazz");
    rememberSearch(client, "glass");
    await settle();
    expect(recent()).toEqual(["glass", "Jazz"]);
    const general = { ...settingsFixture().general };
    expect(writes()).toEqual([
      { update: { group: "general", value: { ...general, recentSearches: ["Jazz"] } } },
      { update: { group: "general", value: { ...general, recentSearches: ["glass", "Jazz"] } } },
    ]);
  });

  it.each<[string, readonly string[], string, boolean]>([
    ["a private session changes nothing", ["jazz"], "rock", true],
    ["the newest entry again is not written", ["Jazz", "rock"], "Jazz", false],
    ["an empty text is not written", ["Jazz"], "  \u0001 ", false],
  ])("%s", async (_reason, stored, text, privateSession) => {
    withSettings({ recentSearches: [...stored] }, privateSession);
    rememberSearch(client, text);
    await settle();
    expect(writes()).toEqual([]);
    expect(recent()).toEqual(stored);
  });
});
