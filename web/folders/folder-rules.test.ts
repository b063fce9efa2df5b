import { describe, expect, it } from "vitest";

import { ancestorKeys, breadcrumbTrail, folderCounts, listedSubfolders, rootDisplayName, shownFolder, subfolderOnPath, treeIndent } from "./folder-rules";
import { validateFoldersSearch } from "./folders-search";
import type { RootDto } from "../ipc/generated/wire-types";

const root = (id: number, path: string): RootDto => ({ id, path, enabled: true, status: "ok", addedAtMs: 0, lastScanAtMs: null, trackCount: 10, excludes: [] });
const roots = [root(3, "/music/Main"), root(5, "/mnt/usb/Extra")];

describe("the shown folder", () => {
  const last = { root: 5, path: "Live/1999" };
  it.each([
    ["the address's root and path", { root: 5, path: "Rock" }, null, [5, "Rock"]],
    ["a root that no longer exists gives the first root's top", { root: 7, path: "Rock" }, last, [3, ""]],
    ["a path with a '..' segment is refused by the route: the root itself", validateFoldersSearch({ root: 5, path: "a/../b" }), null, [5, ""]],
    ["no root in the address gives the last folder shown", {}, last, [5, "Live/1999"]],
    ["no root and nothing shown yet gives the first root", {}, null, [3, ""]],
    ["a remembered folder of a removed root gives the first root", {}, { root: 9, path: "x" }, [3, ""]],
  ])("%s", (_name, search, remembered, [id, path]) => {
    const shown = shownFolder(roots, search, remembered);
    expect([shown?.root.id, shown?.path]).toEqual([id, path]);
  });

  it("is none without roots", () => {
    expect(shownFolder([], { root: 3 }, null)).toBeNull();
  });
});

describe("the address of /folders", () => {
  it.each([
    [{ root: "7", path: "Rock\\Live//1999" }, { root: 7, path: "Rock/Live/1999" }],
    [{ root: 7, path: "a/../b" }, { root: 7 }],
    [{ root: 7, path: "/abs" }, { root: 7 }],
    [{ root: 7, path: "tab\there" }, { root: 7 }],
    [{ root: 7, path: "x".repeat(4097) }, { root: 7 }],
    [{ root: 0, path: "Rock" }, {}],
    [{ path: "Rock" }, {}],
  ])("%j reads as %j", (search, expected) => {
    expect(validateFoldersSearch(search)).toEqual(expected);
  });
});

describe("the tree's geometry", () => {
  it("opens the root and both ancestors of a folder three levels down, not the folder itself", () => {
    expect(ancestorKeys(4, "Artist/Album/Disc 1")).toEqual(["4:", "4:Artist", "4:Artist/Album"]);
    expect(ancestorKeys(4, "")).toEqual(["4:"]);
  });

  it.each([
    [1, 8],
    [2, 22],
    [3, 36],
  ])("indents level %i by %i px", (level, px) => {
    expect(treeIndent(level)).toBe(px);
  });

  it.each([
    ["250 list 200 and offer 50 more", 250, 0, -1, { listed: 200, more: 50 }],
    ["a selected 240th is listed at once", 250, 0, 239, { listed: 240, more: 10 }],
    ["450 after one press list 400 and offer 50 more", 450, 1, -1, { listed: 400, more: 50 }],
    ["1,000 offer one step of 200 at a time", 1000, 0, -1, { listed: 200, more: 200 }],
    ["fewer than one step list all", 12, 0, -1, { listed: 12, more: 0 }],
    ["a press past the end lists all", 250, 3, -1, { listed: 250, more: 0 }],
  ])("subfolders: %s", (_name, total, presses, selected, expected) => {
    expect(listedSubfolders(total, presses, selected)).toEqual(expected);
  });

  it.each([
    ["", "A/B/C", "A"],
    ["A", "A/B/C", "B"],
    ["A/B", "A/B/C", "C"],
    ["A/B/C", "A/B/C", null],
    ["A", "AB/C", null],
    ["", "", null],
  ])("the way from %j to %j goes through %j", (parent, selected, name) => {
    expect(subfolderOnPath(parent, selected)).toBe(name);
  });
});

describe("names and counts", () => {
  it.each([
    ["/music/Main", "Main"],
    ["/music/Main/", "Main"],
    ["D:\\Media\\Songs", "Songs"],
    ["/", "/"],
  ])("the root %j is shown as %j", (path, name) => {
    expect(rootDisplayName(path)).toBe(name);
  });

  it("counts the songs in and below a folder from its level", () => {
    const level = {
      folders: [
        { name: "A", trackCount: 30, hasChildren: true },
        { name: "B", trackCount: 12, hasChildren: false },
      ],
      directTracks: 5,
      truncated: false,
    };
    expect(folderCounts(level)).toEqual({ direct: 5, subfolders: 2, below: 47 });
  });

  it("gives the breadcrumb each segment with the path it selects", () => {
    expect(breadcrumbTrail("A/B/C")).toEqual([
      { name: "A", path: "A" },
      { name: "B", path: "A/B" },
      { name: "C", path: "A/B/C" },
    ]);
    expect(breadcrumbTrail("")).toEqual([]);
  });
});
