// Both playlist lists, the shared order and the tree built from them, for the sidebar and the
// playlists screen alike; the tree is rebuilt only when a list, the order or the language changes,
// and the entries that did not change stay the objects the last tree held.
import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useLayoutEffect, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { useTranslation } from "react-i18next";

import { fallbackLanguage, isSupportedLanguage, type Language } from "../i18n/languages";
import type { PlaylistDto, PlaylistFolderDto, PlaylistSort } from "../ipc/generated/wire-types";
import { playlistKeys, useLiveSmartRefresh, usePlaylistFolders, usePlaylists, usePlaylistSortSetting } from "./playlist-queries";
import { buildPlaylistTree, keepUnchangedEntries, type PlaylistTree } from "./playlist-tree";
import { withFolderFlags } from "./playlist-tree-flags";

/** The interface language, following its switches. */
export function useInterfaceLanguage(): Language {
  const { i18n } = useTranslation();
  return isSupportedLanguage(i18n.language) ? i18n.language : fallbackLanguage;
}

interface TreeInputs {
  playlists: PlaylistDto[] | undefined;
  folders: PlaylistFolderDto[] | undefined;
  sort: PlaylistSort;
  language: Language;
}

interface KeptTree {
  inputs: TreeInputs | null;
  tree: PlaylistTree | null;
}

const sameInputs = (a: TreeInputs | null, b: TreeInputs) =>
  a !== null && a.playlists === b.playlists && a.folders === b.folders && a.sort === b.sort && a.language === b.language;

/** The tree for `inputs`, keeping what it can of the one drawn from `kept.inputs`. */
function nextTree(kept: KeptTree, inputs: TreeInputs): PlaylistTree | null {
  const { playlists, folders, sort, language } = inputs;
  if (!playlists || !folders) return null;
  const was = kept.inputs;
  if (kept.tree && was && was.folders && was.playlists === playlists && was.sort === sort && was.language === language) {
    const flagged = withFolderFlags(kept.tree, was.folders, folders);
    if (flagged) return flagged;
  }
  return keepUnchangedEntries(kept.tree, buildPlaylistTree(folders, playlists, sort, language));
}

export function usePlaylistTree() {
  const playlists = usePlaylists();
  const folders = usePlaylistFolders();
  const [sort, setSort] = usePlaylistSortSetting();
  const language = useInterfaceLanguage();
  useLiveSmartRefresh(playlists.data);
  const client = useQueryClient();
  // The folder list a write left in the cache, drawn at once: the query hands the same list over
  // only in a later task, a frame after the click that wrote it. Held while the query still gives
  // the list it replaced.
  const [written, setWritten] = useState<{ over: PlaylistFolderDto[] | undefined; folders: PlaylistFolderDto[] | undefined } | null>(null);
  const folderList = written !== null && written.over === folders.data ? written.folders : folders.data;
  const drawnFolders = useRef(folders.data);
  useLayoutEffect(() => {
    drawnFolders.current = folders.data;
  });
  /** Runs `write`, which changes the folder list in the cache before it returns, and draws the
   * tree with the written list before returning too. */
  const drawFolderWrite = useCallback(
    (write: () => void) => {
      write();
      const now = client.getQueryData<PlaylistFolderDto[]>(playlistKeys.folders());
      flushSync(() => setWritten({ over: drawnFolders.current, folders: now }));
    },
    [client],
  );
  // A folder opened or one playlist renamed then redraws only the rows it touches: the others
  // get the entries they were drawn from. A list whose folders changed only in their open flags
  // gives the drawn tree those records instead of a rebuild.
  const inputs = { playlists: playlists.data, folders: folderList, sort, language };
  const [kept, setKept] = useState<KeptTree>(() => ({ inputs, tree: nextTree({ inputs: null, tree: null }, inputs) }));
  let tree = kept.tree;
  if (!sameInputs(kept.inputs, inputs)) {
    tree = nextTree(kept, inputs);
    setKept({ inputs, tree });
  }
  const retry = () => {
    void playlists.refetch();
    void folders.refetch();
  };
  return {
    playlists,
    folders,
    sort,
    setSort,
    language,
    tree,
    drawFolderWrite,
    isPending: playlists.isPending || folders.isPending,
    isError: playlists.isError || folders.isError,
    retry,
  };
}
