// The playlists screen: the tree's entries of one folder (or every playlist matching the filter)
// as a grid or a list, with the folder path, the filter, the shared order and the layout switch.
// The folder and the filter live in the address; the filter field keeps its own text as the user
// types and writes it 200 ms after the last keystroke.
import { getRouteApi, useNavigate, useRouter } from "@tanstack/react-router";
import { ChevronRight, FolderOpen, FolderX, LayoutGrid, List, ListMusic, SearchX } from "lucide-react";
import { useCallback, useDeferredValue, useMemo, useState, type ReactNode } from "react";
import { useStore } from "zustand";

import { shownEmptyQuery } from "../i18n/fold-text";
import { useTranslator } from "../i18n/translate";
import type { PlaylistDto, PlaylistSort } from "../ipc/generated/wire-types";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import { EmptyState } from "../ui/empty-state";
import { ErrorState } from "../ui/error-state";
import { GridSkeleton } from "../ui/grid-skeleton";
import { useKeptText } from "../ui/kept-text";
import { ScreenHeader } from "../ui/screen-header";
import { ScreenToolbar } from "../ui/screen-toolbar";
import { SearchInput } from "../ui/search-input";
import { Select } from "../ui/select";
import { VirtualGrid } from "../ui/virtual-grid";
import { usePlaylistActions } from "./playlist-actions";
import { useImportOpening, usePlaylistFileActions } from "./playlist-file-actions";
import { PlaylistIndexTileView } from "./playlist-index-tile";
import { PlaylistNameDialog, type PlaylistNameMode } from "./playlist-name-dialog";
import { folderPath, playlistMatchIndex, playlistScreenEntries, playlistSortChoices, type PlaylistTreeEntry } from "./playlist-tree";
import { playlistsViewStore } from "./playlists-view-store";
import { smartEditorStore } from "./smart-editor-store";
import { usePlaylistTree } from "./use-playlist-tree";

export const playlistFilterDelayMs = 200;
const gridMinColumn = 168;
const listMinColumn = 100_000;
const gridEntryHeight = (width: number) => width + 8 + 48;
const listEntryHeight = () => 44;
const entryKey = (entry: PlaylistTreeEntry) => (entry.kind === "folder" ? `f${entry.folder.id}` : `p${entry.playlist.id}`);

const playlistsRoute = getRouteApi("/playlists");

// A playlist's page loads with this screen.
export { PlaylistDetailScreen } from "./playlist-detail-screen";

interface Naming {
  mode: PlaylistNameMode;
  initialName: string;
}

/** "Import playlist file…", off while a file is being opened. */
function ImportFileButton({ label }: { label: string }) {
  const files = usePlaylistFileActions();
  const opening = useImportOpening();
  return (
    <Button variant="outline" disabled={opening} onClick={() => void files.startImport()}>
      {label}
    </Button>
  );
}

export function PlaylistsScreen() {
  const t = useTranslator("screens.playlists");
  const tp = useTranslator("components.playlists");
  const search = playlistsRoute.useSearch() as { folder?: number; q?: string };
  const folderId = search.folder ?? null;
  const q = search.q ?? "";
  // What the query shows follows the address at low priority: keys typed meanwhile are not held
  // up by drawing the matches of the last pause.
  const shownQuery = useDeferredValue(q);
  const navigate = useNavigate();
  const actions = usePlaylistActions();
  const layout = useStore(playlistsViewStore, (state) => state.layout);
  const setLayout = useStore(playlistsViewStore, (state) => state.setLayout);
  const data = usePlaylistTree();
  const { tree, sort, language } = data;
  const [naming, setNaming] = useState<Naming | null>(null);

  const folders = data.folders.data;
  const path = useMemo(() => (folderId === null || !folders ? [] : folderPath(folders, folderId)), [folders, folderId]);
  const pathInvalid = path === null;
  const index = useMemo(() => (tree ? playlistMatchIndex(tree, language) : null), [tree, language]);
  const entries = useMemo(
    () => (tree && index && !pathInvalid ? playlistScreenEntries(tree, folderId, shownQuery, language, index) : []),
    [tree, index, pathInvalid, folderId, shownQuery, language],
  );
  const onPlay = useCallback((playlist: PlaylistDto) => void actions.play(playlist), [actions]);
  const grid = layout === "grid";
  const renderEntry = useCallback(
    (entry: PlaylistTreeEntry, _index: number, width: number) => <PlaylistIndexTileView entry={entry} layout={layout} onPlay={onPlay} t={t} width={width} />,
    [layout, onPlay, t],
  );

  const some = (data.playlists.data?.length ?? 0) > 0;
  const querying = shownQuery !== "";
  const submitName = async (name: string) => {
    if (naming?.mode === "create_folder") return actions.createFolder(name, pathInvalid ? null : folderId);
    const created = await actions.create(name);
    if (created) void navigate({ to: `/playlists/${created.id}` as never, search: { sort: "custom", dir: "asc" } as never });
    return created;
  };

  let body;
  if (data.isError) body = <ErrorState title={t("load_failed")} onRetry={data.retry} />;
  else if (!tree) body = <GridSkeleton label={t("loading")} count={8} minColumnWidth={gridMinColumn} />;
  else if (pathInvalid) {
    body = (
      <EmptyState
        icon={<FolderX className="size-5" aria-hidden />}
        title={t("folder_gone")}
        action={
          <Button variant="outline" onClick={() => void navigate({ to: "/playlists" as never, search: {} as never })}>
            {t("root")}
          </Button>
        }
      />
    );
  } else if (entries.length === 0) {
    body = querying ? (
      <EmptyState icon={<SearchX className="size-5" aria-hidden />} title={t("no_match_title", { text: shownEmptyQuery(shownQuery, { ellipsis: true }) })} description={t("no_match_hint")} />
    ) : folderId === null ? (
      <EmptyState
        icon={<ListMusic className="size-5" aria-hidden />}
        title={t("empty_title")}
        description={t("empty_hint")}
        action={<Button onClick={() => setNaming({ mode: "create", initialName: tp("default_name") })}>{t("new")}</Button>}
      />
    ) : (
      <EmptyState icon={<FolderOpen className="size-5" aria-hidden />} title={t("empty_folder_title")} description={t("empty_folder_hint")} />
    );
  } else {
    body = (
      <VirtualGrid
        key={`${layout}|${folderId ?? ""}|${shownQuery}`}
        items={entries}
        label={t("list_label")}
        itemKey={entryKey}
        renderItem={renderEntry}
        minColumnWidth={grid ? gridMinColumn : listMinColumn}
        itemHeight={grid ? gridEntryHeight : listEntryHeight}
        part="playlists"
      />
    );
  }

  return (
    <div data-zuno="playlists" className="flex h-full flex-col">
      <ScreenHeader
        title={t("title")}
        description={t("description")}
        actions={
          <>
            <Button variant="outline" onClick={() => setNaming({ mode: "create", initialName: tp("default_name") })}>
              {t("new")}
            </Button>
            <Button variant="outline" onClick={() => smartEditorStore.getState().openCreate()}>
              {t("new_smart")}
            </Button>
            <Button variant="outline" disabled={pathInvalid} onClick={() => setNaming({ mode: "create_folder", initialName: tp("default_folder_name") })}>
              {t("new_folder")}
            </Button>
            <ImportFileButton label={t("import")} />
          </>
        }
      />
      {some && (
        <ScreenToolbar
          start={
            <>
              <nav aria-label={t("path_label")} data-zuno-part="breadcrumb">
                <ol className="flex items-center gap-1 text-sm">
                  <li>
                    <PathLink folderId={null} current={!querying && folderId === null}>
                      {t("root")}
                    </PathLink>
                  </li>
                  {(path ?? []).map((folder, index, all) => {
                    const current = !querying && index === all.length - 1;
                    return (
                      <li key={folder.id} className="flex items-center gap-1">
                        <ChevronRight aria-hidden="true" size={14} className="text-muted-foreground" />
                        <PathLink folderId={folder.id} current={current}>
                          {folder.name}
                        </PathLink>
                      </li>
                    );
                  })}
                </ol>
              </nav>
              <PlaylistFilterField q={q} folderId={folderId} label={t("filter_label")} placeholder={t("filter_placeholder")} />
            </>
          }
        >
          <Select
            value={sort}
            onValueChange={(value) => data.setSort(value as PlaylistSort)}
            options={playlistSortChoices.map((choice) => ({ value: choice, label: t(`sort.${choice}`) }))}
            aria-label={t("sort_label")}
           
          />
          <div role="group" aria-label={t("view_label")} data-zuno-part="layout" className="flex items-center rounded-md border border-border">
            <Button size="icon" variant={grid ? "secondary" : "ghost"} aria-label={t("view_grid")} aria-pressed={grid} onClick={() => setLayout("grid")}>
              <LayoutGrid className="size-4" aria-hidden />
            </Button>
            <Button size="icon" variant={grid ? "ghost" : "secondary"} aria-label={t("view_list")} aria-pressed={!grid} onClick={() => setLayout("list")}>
              <List className="size-4" aria-hidden />
            </Button>
          </div>
        </ScreenToolbar>
      )}
      {querying && tree && (
        <p role="status" className="sr-only">
          {t("count_live", { count: entries.length })}
        </p>
      )}
      <div className="min-h-0 flex-1 px-6 pb-4">{body}</div>
      {naming && <PlaylistNameDialog mode={naming.mode} initialName={naming.initialName} onSubmit={submitName} onClose={() => setNaming(null)} />}
    </div>
  );
}

/** A place of the folder path: the current one is marked only as the screen says (not while a
 * query is shown), so the router's own active marking is not used. */
function PathLink({ folderId, current, children }: { folderId: number | null; current: boolean; children: ReactNode }) {
  const router = useRouter();
  const target = { to: "/playlists" as never, search: (folderId === null ? {} : { folder: folderId }) as never };
  return (
    <a
      href={router.buildLocation(target).href}
      aria-current={current ? "page" : undefined}
      onClick={(event) => {
        if (event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
        event.preventDefault();
        void router.navigate(target);
      }}
      className={cn("max-w-40 truncate rounded-sm hover:underline", current && "font-medium")}
    >
      {children}
    </a>
  );
}

/**
 * The filter field: it holds its own text, so a keystroke redraws the field alone; the text goes
 * to the address 200 ms after the last keystroke, with the history entry replaced.
 */
function PlaylistFilterField({ q, folderId, label, placeholder }: { q: string; folderId: number | null; label: string; placeholder: string }) {
  const navigate = useNavigate();
  const settle = useCallback(
    (text: string) =>
      void navigate({
        to: "/playlists" as never,
        search: { ...(folderId === null ? {} : { folder: folderId }), ...(text === "" ? {} : { q: text }) } as never,
        replace: true,
      }),
    [navigate, folderId],
  );
  const { text, setText, fieldProps } = useKeptText({ value: q, onSettled: settle, delayMs: playlistFilterDelayMs });
  return <SearchInput {...fieldProps} value={text} onValueChange={setText} aria-label={label} placeholder={placeholder} data-zuno-part="filter" className="w-56" />;
}
