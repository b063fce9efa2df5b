// The Folders screen: the tree of library folders on the left, the shown folder on the right. The
// folder comes from the address (`root`, `path`), else from the last one shown; every change of
// it is remembered and opens the root and each folder above it.
import { useQuery } from "@tanstack/react-query";
import { getRouteApi, Link, useNavigate } from "@tanstack/react-router";
import { FolderTree as FolderTreeIcon } from "lucide-react";
import { useCallback, useEffect, useMemo } from "react";
import { useStore } from "zustand";

import { validateFoldersSearch } from "./folders-search";
import { useTranslator } from "../i18n/translate";
import { QueryBoundary } from "../ipc/query-boundary";
import { buttonVariants } from "../ui/button";
import { EmptyState } from "../ui/empty-state";
import { Skeleton } from "../ui/skeleton";
import { FolderPane } from "./folder-pane";
import { folderRootsOptions } from "./folder-queries";
import { ancestorKeys, shownFolder } from "./folder-rules";
import { FolderTree } from "./folder-tree";
import { folderTreeStore } from "./folder-tree-store";

const foldersRoute = getRouteApi("/folders");

function RootsSkeleton({ label }: { label: string }) {
  return (
    <div role="status" aria-label={label} data-zuno-part="loading" className="flex flex-col gap-2 px-2 py-2">
      {[0, 1, 2].map((line) => (
        <Skeleton key={line} shape="text" className="h-5" />
      ))}
    </div>
  );
}

export function FoldersScreen() {
  const t = useTranslator("screens.folders");
  const search = validateFoldersSearch(foldersRoute.useSearch());
  const navigate = useNavigate();
  const roots = useQuery(folderRootsOptions());
  const last = useStore(folderTreeStore, (s) => s.last);
  const { root: searchRoot, path: searchPath } = search;
  // One value per folder shown, so the tree draws again only when the folder changes.
  const shown = useMemo(() => (roots.data ? shownFolder(roots.data, { root: searchRoot, path: searchPath }, last) : null), [roots.data, searchRoot, searchPath, last]);
  const shownRoot = shown?.root.id;
  const shownPath = shown?.path;

  useEffect(() => {
    if (shownRoot === undefined || shownPath === undefined) return;
    folderTreeStore.getState().show({ root: shownRoot, path: shownPath }, ancestorKeys(shownRoot, shownPath));
  }, [shownRoot, shownPath]);

  const select = useCallback((rootId: number, relPath: string) => void navigate({ to: "/folders", search: relPath === "" ? { root: rootId } : { root: rootId, path: relPath } }), [navigate]);

  let tree;
  let pane = null;
  if (roots.isPending) tree = <RootsSkeleton label={t("loading")} />;
  else if (roots.isError) tree = <QueryBoundary isError error={roots.error} onRetry={() => void roots.refetch()} isRetrying={roots.isFetching} />;
  else if (!shown) {
    tree = null;
    pane = (
      <EmptyState
        icon={<FolderTreeIcon className="size-5" aria-hidden />}
        title={t("no_roots_title")}
        description={t("no_roots_hint")}
        action={
          <Link to="/settings" className={buttonVariants({ variant: "outline" })}>
            {t("open_settings")}
          </Link>
        }
      />
    );
  } else {
    tree = <FolderTree roots={roots.data} shown={shown} onSelect={select} />;
    pane = <FolderPane root={shown.root} relPath={shown.path} onSelect={select} />;
  }

  return (
    <div data-zuno="folders" className="flex h-full min-h-0">
      <aside data-zuno-part="tree-pane" className="flex w-[15rem] shrink-0 flex-col border-e border-border xl:w-[18rem]">
        <header className="px-4 py-3">
          <h1 className="font-display text-2xl font-semibold">{t("title")}</h1>
          <p className="text-sm text-muted-foreground">{t("description")}</p>
        </header>
        <div className="min-h-0 flex-1 overflow-y-auto px-2 pb-2">{tree}</div>
      </aside>
      <div className="flex min-w-0 flex-1 flex-col">{pane}</div>
    </div>
  );
}
