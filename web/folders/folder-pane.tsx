// The shown folder: its breadcrumb, name and counts, Play, Shuffle and Add to queue for
// everything below it, "Show in the file manager", and the table of the songs directly in it.
import { useQuery } from "@tanstack/react-query";
import { FolderOpen, FolderTree as FolderTreeIcon, HardDrive, ListPlus, Music, Play, Shuffle } from "lucide-react";
import { useEffect, useMemo, useRef } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { genericErrorKey, presentError } from "../ipc/present-error";
import { QueryBoundary } from "../ipc/query-boundary";
import type { TrackListQuery } from "../library/track-list-query";
import { TrackListSkeleton } from "../library/track-list-skeleton";
import { trackListViewStore } from "../library/track-list-view-store";
import { selectionIdLimit } from "../library/track-list-windows";
import { TrackTable } from "../library/track-table";
import { Button } from "../ui/button";
import { EmptyState } from "../ui/empty-state";
import { IconButton } from "../ui/icon-button";
import { folderApi, folderLevelOptions } from "./folder-queries";
import { breadcrumbTrail, folderCounts, folderName, rootDisplayName, type FolderCounts } from "./folder-rules";
import { useFolderPlayback } from "./use-folder-playback";
import type { FolderLevelDto, RootDto } from "../ipc/generated/wire-types";

/** The most subfolders one level lists, as the core cuts them. */
const folderLevelCap = 5_000;

/** A folder's songs with the stored sort: only its own, or everything below it too. */
function useFolderQuery(rootId: number, relPath: string, recursive: boolean): TrackListQuery {
  const sortKey = useStore(trackListViewStore, (s) => s.sortKey);
  const sortDir = useStore(trackListViewStore, (s) => s.sortDir);
  return useMemo(() => ({ sort: sortKey, dir: sortDir, text: "", rootId, folder: { relPath, recursive } }), [sortKey, sortDir, rootId, relPath, recursive]);
}

function Summary({ level, counts }: { level: FolderLevelDto; counts: FolderCounts }) {
  const t = useTranslator("screens.folders");
  const parts = [t("summary", { songs: t("summary_songs", { count: counts.below }), folders: t("summary_folders", { count: counts.subfolders }) })];
  if (level.truncated) parts.push(t("folders_capped_note", { count: folderLevelCap }));
  if (counts.below > selectionIdLimit) parts.push(t("capped_note", { count: selectionIdLimit }));
  return (
    <p data-zuno-part="summary" className="text-sm text-muted-foreground">
      {parts.join(" · ")}
    </p>
  );
}

function FolderSongs({ root, relPath, name, level, counts }: { root: RootDto; relPath: string; name: string; level: ReturnType<typeof useLevel>; counts: FolderCounts | null }) {
  const t = useTranslator("screens.folders");
  const query = useFolderQuery(root.id, relPath, false);
  let content;
  if (level.isPending) content = <TrackListSkeleton />;
  else if (level.isError || !counts) content = <QueryBoundary isError error={level.error} onRetry={() => void level.refetch()} isRetrying={level.isFetching} />;
  else if (counts.direct === 0) {
    if (root.status === "offline") content = <EmptyState icon={<HardDrive className="size-5" aria-hidden />} title={t("root_offline_title")} description={t("root_offline_hint")} />;
    else if (counts.below > 0) content = <EmptyState icon={<FolderTreeIcon className="size-5" aria-hidden />} title={t("only_folders_title")} description={t("only_folders_hint")} />;
    else content = <EmptyState icon={<Music className="size-5" aria-hidden />} title={t("empty_title")} description={t("empty_hint")} />;
  } else {
    content = (
      <div className="flex h-full min-h-0 flex-col gap-1">
        <h3 data-zuno-part="songs-heading" className="text-sm font-medium">
          {t("songs_heading", { count: counts.direct })}
        </h3>
        {counts.subfolders > 0 && (
          <p data-zuno-part="hint" className="text-xs text-muted-foreground">
            {t("actions_hint")}
          </p>
        )}
        <div className="min-h-0 flex-1">
          <TrackTable query={query} onSort={(key) => trackListViewStore.getState().sortBy(key)} columnContext="tracks" />
        </div>
      </div>
    );
  }
  return (
    <section aria-label={t("songs_label", { name })} data-zuno-part="tracks" className="min-h-0 flex-1">
      {content}
    </section>
  );
}

const useLevel = (rootId: number, relPath: string) => useQuery(folderLevelOptions(rootId, relPath));

export function FolderPane({ root, relPath, onSelect }: { root: RootDto; relPath: string; onSelect: (rootId: number, relPath: string) => void }) {
  const t = useTranslator("screens.folders");
  const name = folderName(root, relPath);
  const level = useLevel(root.id, relPath);
  const counts = level.data ? folderCounts(level.data) : null;
  const { running, run } = useFolderPlayback(useFolderQuery(root.id, relPath, true));
  const heading = useRef<HTMLHeadingElement>(null);
  const focusHeading = useRef(false);

  useEffect(() => {
    if (!focusHeading.current) return;
    focusHeading.current = false;
    heading.current?.focus();
  }, [root.id, relPath]);

  const fromCrumb = (path: string) => {
    focusHeading.current = true;
    onSelect(root.id, path);
  };
  const reveal = async () => {
    try {
      await folderApi.reveal(root.id, relPath);
    } catch (error) {
      presentError(error, { key: genericErrorKey });
    }
  };
  const trail = breadcrumbTrail(relPath);
  const crumbs = [{ name: rootDisplayName(root.path), path: "" }, ...trail];
  const idle = running === null && counts !== null && counts.below > 0;

  return (
    <div data-zuno="folder-pane" className="flex h-full min-w-0 flex-1 flex-col gap-3 px-6 py-3">
      <nav data-zuno="folder-breadcrumb" aria-label={t("path_label")}>
        <ol className="flex flex-wrap items-center gap-1 text-sm text-muted-foreground">
          {crumbs.map((crumb, index) => {
            const last = index === crumbs.length - 1;
            return (
              <li key={crumb.path} className="flex min-w-0 items-center gap-1">
                {index > 0 && <span aria-hidden="true">/</span>}
                {last ? (
                  <span aria-current="page" className="truncate font-medium text-foreground">
                    {crumb.name}
                  </span>
                ) : (
                  <button type="button" onClick={() => fromCrumb(crumb.path)} className="truncate hover:text-foreground hover:underline">
                    {crumb.name}
                  </button>
                )}
              </li>
            );
          })}
        </ol>
      </nav>
      <div className="flex flex-wrap items-end gap-4">
        <div className="flex min-w-0 flex-1 flex-col">
          <h2 ref={heading} tabIndex={-1} title={name} className="truncate font-display text-2xl font-semibold focus:outline-none">
            {name}
          </h2>
          {level.data && counts && <Summary level={level.data} counts={counts} />}
        </div>
        <div role="group" aria-label={t("actions_label")} data-zuno-part="actions" className="flex shrink-0 items-center gap-2">
          <Button data-zuno-part="play" aria-label={t("play_label", { name })} disabled={!idle} onClick={() => void run("play")}>
            <Play className="size-4" aria-hidden />
            {t("play")}
          </Button>
          <Button data-zuno-part="shuffle" variant="outline" aria-label={t("shuffle_label", { name })} disabled={!idle} onClick={() => void run("shuffle")}>
            <Shuffle className="size-4" aria-hidden />
            {t("shuffle")}
          </Button>
          <IconButton data-zuno-part="enqueue" variant="outline" label={t("enqueue_label", { name })} disabled={!idle} onClick={() => void run("enqueue")}>
            <ListPlus className="size-4" aria-hidden />
          </IconButton>
          <IconButton variant="outline" label={t("reveal_label", { name })} onClick={() => void reveal()}>
            <FolderOpen className="size-4" aria-hidden />
          </IconButton>
        </div>
      </div>
      <FolderSongs root={root} relPath={relPath} name={name} level={level} counts={counts} />
    </div>
  );
}
