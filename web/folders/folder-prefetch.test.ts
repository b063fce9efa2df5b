import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { libraryApi } from "../ipc/library-api";
import { queryKeys } from "../ipc/query-keys";
import { folderApi } from "./folder-queries";
import { firstLevelPaths, prefetchShownFolder } from "./folder-prefetch";
import { folderTreeStore } from "./folder-tree-store";
import type { FolderLevelDto, RootDto } from "../ipc/generated/wire-types";

const root = (id: number): RootDto => ({ id, path: `/music/${id}`, enabled: true, status: "ok", addedAtMs: 0, lastScanAtMs: null, trackCount: 10, excludes: [] });
const level: FolderLevelDto = { folders: [], directTracks: 1, truncated: false };

describe("the levels read first for a shown folder", () => {
  it.each([
    ["the root's top alone", "", [""]],
    ["the top and the folder", "Rock", ["", "Rock"]],
    ["the top, each folder above and the folder", "Rock/Live/1999", ["", "Rock", "Rock/Live", "Rock/Live/1999"]],
  ])("%s", (_name, path, expected) => {
    expect(firstLevelPaths(path)).toEqual(expected);
  });
});

describe("the reads the route starts", () => {
  let client: QueryClient;
  beforeEach(() => {
    client = new QueryClient({ defaultOptions: { queries: { staleTime: Number.POSITIVE_INFINITY, retry: false } } });
    vi.spyOn(libraryApi, "rootsList").mockResolvedValue([root(3), root(5)]);
    folderTreeStore.setState({ last: { root: 5, path: "Live" } });
  });
  afterEach(() => {
    vi.restoreAllMocks();
    folderTreeStore.setState({ last: null });
  });

  it.each([
    ["the address's folder", { root: 5, path: "Rock/Live" }, [[5, ""], [5, "Rock"], [5, "Rock/Live"]]],
    ["a root that no longer exists: the first root's top", { root: 7, path: "Rock" }, [[3, ""]]],
    ["no root in the address: the last folder shown", {}, [[5, ""], [5, "Live"]]],
  ])("%s", async (_name, search, expected) => {
    const asked = vi.spyOn(folderApi, "level").mockResolvedValue(level);
    await prefetchShownFolder(client, search);
    expect(asked.mock.calls).toEqual(expected);
    for (const [id, path] of expected) expect(client.getQueryData(queryKeys.folders.level(id as number, path as string))).toEqual(level);
  });

  it("reads nothing again that the cache holds, and nothing more when the roots fail", async () => {
    const asked = vi.spyOn(folderApi, "level").mockResolvedValue(level);
    await prefetchShownFolder(client, { root: 3 });
    await prefetchShownFolder(client, { root: 3 });
    expect(libraryApi.rootsList).toHaveBeenCalledTimes(1);
    expect(asked).toHaveBeenCalledTimes(1);

    const failing = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    vi.mocked(libraryApi.rootsList).mockRejectedValueOnce(new Error("no store"));
    await prefetchShownFolder(failing, { root: 3 });
    expect(failing.getQueryState(queryKeys.folders.roots())?.status).toBe("error");
    expect(asked).toHaveBeenCalledTimes(1);
  });
});
