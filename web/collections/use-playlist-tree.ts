// Both playlist lists, the shared order and the tree built from them, for the sidebar and the
// playlists screen alike; the tree is rebuilt only when a list, the order or the language changes,
// and the entries that did not change stay the objects the last tree held.
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";

import { fallbackLanguage, isSupportedLanguage, type Language } from "../i18n/languages";
import { useLiveSmartRefresh, usePlaylistFolders, usePlaylists, usePlaylistSortSetting } from "./playlist-queries";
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
  const built = useMemo(
    () => (playlists.data && folders.data ? buildPlaylistTree(folders.data, playlists.data, sort, language) : null),
    [playlists.data, folders.data, sort, language],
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
    isPending: playlists.isPending || folders.isPending,
    isError: playlists.isError || folders.isError,
    retry,
  };
}
