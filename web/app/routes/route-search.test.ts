import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";

import { queryKeys } from "../../ipc/query-keys";
import {
  validateAlbumsSearch,
  validateFoldersSearch,
  validateSettingsSearch,
  validateTracksSearch,
  validateYearsSearch,
} from "./route-search";
import { parsePositiveId } from "../../ui/search-rules";
import { resolveStartPage } from "./start-page";

const get_settings = vi.fn();
vi.mock("../../ipc/bridge.js", () => ({ invoke: (command: string) => (command === "get_settings" ? get_settings() : Promise.resolve(null)) }));

describe("search parameter rules", () => {
  it.each<[string, Record<string, unknown>, unknown]>([
    ["albums: year desc is year's default, dropped", { sort: "year", dir: "desc" }, { sort: "year" }],
    ["albums: year asc differs, kept", { sort: "year", dir: "asc" }, { sort: "year", dir: "asc" }],
    ["albums: an unknown sort becomes artist", { sort: "rating" }, { sort: "artist" }],
    ["albums: an empty q is absent, a bad dir dropped", { sort: "title", dir: "up", q: "" }, { sort: "title" }],
  ])("%s", (_why, search, expected) => {
    expect(validateAlbumsSearch(search)).toEqual(expected);
  });

  const twenty = Array.from({ length: 20 }, (_, i) => i + 1);
  it.each<[string, Record<string, unknown>, unknown]>([
    ["labels as text: duplicates, words and negatives go", { labels: "3,3,abc,-1,7" }, { labels: [3, 7] }],
    ["20 distinct ids keep the first 16", { labels: twenty }, { labels: twenty.slice(0, 16) }],
    ["one number is a list of one; 0 is no id", { labels: 0 }, {}],
    ["q of 201 characters keeps 200", { q: "x".repeat(201) }, { q: "x".repeat(200) }],
    ["q of blanks only is dropped", { q: "   " }, {}],
    ["q is trimmed before the cut", { q: "  abc  " }, { q: "abc" }],
    ["liked as the boolean true", { liked: true }, { liked: true }],
    ["liked as the text true", { liked: "true" }, { liked: true }],
    ["liked false or anything else is absent", { liked: "yes" }, {}],
  ])("tracks: %s", (_why, search, expected) => {
    expect(validateTracksSearch(search)).toEqual(expected);
  });

  it.each<[string, Record<string, unknown>, unknown]>([
    ["no root: the path goes too", { path: "a/b" }, {}],
    ["a/../b is refused", { root: 2, path: "a/../b" }, { root: 2 }],
    ["a backslash is a slash", { root: 2, path: "a\\b" }, { root: 2, path: "a/b" }],
    ["a leading slash is refused", { root: "2", path: "/a" }, { root: 2 }],
    ["a control character is refused", { root: 2, path: "a\u0007b" }, { root: 2 }],
    ["empty segments are dropped", { root: 2, path: "a//b/" }, { root: 2, path: "a/b" }],
    ["a path over 4096 characters is dropped", { root: 2, path: "a".repeat(4097) }, { root: 2 }],
    ["root 0 is no root", { root: 0, path: "a" }, {}],
  ])("folders: %s", (_why, search, expected) => {
    expect(validateFoldersSearch(search)).toEqual(expected);
  });

  it.each<[unknown, unknown]>([
    [0, {}],
    [10000, {}],
    [1999, { year: 1999 }],
    ["1999", { year: 1999 }],
    [1999.5, {}],
  ])("years: year %s gives %j", (year, expected) => {
    expect(validateYearsSearch({ year })).toEqual(expected);
  });

  it.each<[string, unknown, number | undefined]>([
    ["0", "0", undefined],
    ["a word", "abc", undefined],
    ["16 digits", "1234567890123456", undefined],
    ["15 digits", "123456789012345", 123456789012345],
    ["a number", 42, 42],
    ["a fraction", 4.2, undefined],
  ])("ids: %s", (_why, value, id) => {
    expect(parsePositiveId(value)).toBe(id);
  });

  it.each<[string, Record<string, unknown>, unknown]>([
    ["a known setting alone takes its section", { setting: "equalizer" }, { section: "audio", setting: "equalizer" }],
    ["a setting of another section is dropped", { section: "general", setting: "equalizer" }, { section: "general" }],
    ["an unknown section with a known setting takes the setting's", { section: "nowhere", setting: "fonts" }, { section: "appearance", setting: "fonts" }],
    ["audio with language: no setting", { section: "audio", setting: "language" }, { section: "audio" }],
    ["nothing known: nothing", { section: "x", setting: "y" }, {}],
  ])("settings: %s", (_why, search, expected) => {
    expect(validateSettingsSearch(search)).toEqual(expected);
  });
});

describe("the start page", () => {
  it.each<[string, unknown, unknown]>([
    ["playlists", "playlists", { to: "/playlists" }],
    ["albums, by artist", "albums", { to: "/albums", search: { sort: "artist" } }],
    ["liked, on the songs", "liked", { to: "/liked", search: { tab: "songs" } }],
    ["an unknown value: Home", "radio", { to: "/home" }],
  ])("from the cached settings: %s", async (_why, startPage, target) => {
    const client = new QueryClient();
    client.setQueryData(queryKeys.settings(), { layout: { startPage } });
    expect(await resolveStartPage(client)).toEqual(target);
  });

  it.each<[string, () => Promise<unknown>, unknown]>([
    ["read from the core when nothing is cached", () => Promise.resolve({ layout: { startPage: "tracks" } }), { to: "/tracks" }],
    ["a failed read: Home", () => Promise.reject({ code: "DB_GET_SETTING_FAILED", message: "m", severity: "high" }), { to: "/home" }],
  ])("%s", async (_why, reply, target) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    get_settings.mockImplementation(reply);
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    expect(await resolveStartPage(client)).toEqual(target);
  });
});
