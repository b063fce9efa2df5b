// Both playlist lists, the shared order and the tree built from them, for the sidebar and the
// playlists screen alike; the tree is rebuilt only when a list, the order or the language changes,
// and the entries that did not change stay the objects the last tree held.
import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useLayoutEffect, useMemo, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { useTranslation } from "react-i18next";

import { fallbackLanguage, isSupportedLanguage, type Language } from "../i18n/languages";
import type { PlaylistFolderDto } from "../ipc/generated/wire-types";
import { playlistKeys, useLiveSmartRefresh, usePlaylistFolders, usePlaylists, usePlaylistSortSetting } from "./playlist-queries";
import { buildPlaylistTree, keepUnchangedEntries, type PlaylistTree } from "./playlist-tree";

/** The interface language, following its switches. */
export function useInterfaceLanguage(): Language {
  const { i18n } = useTranslation();
  return isSupportedLanguage(i18n.language) ? i18n.language : fallbackLanguage;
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
  const built = useMemo(
    () => (playlists.data && folderList ? buildPlaylistTree(folderList, playlists.data, sort, language) : null),
    [playlists.data, folderList, sort, language],
  );
  // A folder opened or one playlist renamed then redraws only the rows it touches: the others
  // get the entries they were drawn from.
  const [kept, setKept] = useState<{ built: PlaylistTree | null; tree: PlaylistTree | null }>({ built, tree: built });
  let tree = kept.tree;
  if (kept.built !== built) {
    tree = built ? keepUnchangedEntries(kept.tree, built) : null;
    setKept({ built, tree });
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
