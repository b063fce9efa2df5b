// The wizard's music folders: the enabled roots with their song counts and a remove button, the
// add button, and a status line (the scan's progress, an empty result, the store's failure).
// The first folder of a library without a path goes through the library store's folder choice,
// which sets the path; every later one is added as another root. Removing the folder that is the
// path clears it, so the next one chosen takes its place.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { FolderPlus, X } from "lucide-react";
import { useEffect, useState } from "react";
import { useStore } from "zustand";

import { libraryPathOptions } from "../../ipc/library-path-query";
import { useTranslator } from "../../i18n/translate";
import { libraryApi } from "../../ipc/library-api";
import { libraryScanStore } from "../../ipc/library-scan-store";
import { presentError } from "../../ipc/present-error";
import { queryKeys } from "../../ipc/query-keys";
import { Button } from "../../ui/button";
import { IconButton } from "../../ui/icon-button";
import { rootsOptions } from "../library/roots-query";
import { onboardingPrefix } from "./onboarding-steps";
import type { RootDto } from "../../ipc/generated/wire-types";

const prefix = onboardingPrefix;

function FolderStatus({ roots }: { roots: readonly RootDto[] }) {
  const t = useTranslator(prefix);
  const scanning = useStore(libraryScanStore, (state) => state.isScanning);
  const progress = useStore(libraryScanStore, (state) => state.scanProgress);
  const error = useStore(libraryScanStore, (state) => state.error);
  const songs = roots.reduce((sum, root) => sum + root.trackCount, 0);
  return (
    <>
      {scanning && (
        <>
          <p aria-hidden="true" className="text-sm text-muted-foreground">
            {progress !== null && progress.total > 0 ? t("scanning_progress", { processed: progress.processed, total: progress.total }) : t("scanning")}
          </p>
          <span role="status" className="sr-only">
            {t("scanning")}
          </span>
        </>
      )}
      {!scanning && roots.length > 0 && songs === 0 && <p className="text-sm text-muted-foreground">{t("nothing_found")}</p>}
      {error !== null && (
        <p role="alert" className="rounded-md border border-destructive p-3 text-sm">
          {error}
        </p>
      )}
    </>
  );
}

export function FolderList() {
  const t = useTranslator(prefix);
  const client = useQueryClient();
  const roots = (useQuery(rootsOptions()).data ?? []).filter((root) => root.enabled);
  const path = useQuery(libraryPathOptions()).data;
  const selecting = useStore(libraryScanStore, (state) => state.isSelecting);
  const [busy, setBusy] = useState(false);

  // While the list shows, each change of the catalogue may have added or counted a folder.
  useEffect(() => libraryApi.onLibraryChanged(() => void client.invalidateQueries({ queryKey: queryKeys.folders.roots() })), [client]);

  const refresh = () => client.invalidateQueries({ queryKey: queryKeys.folders.roots() });

  const add = async () => {
    setBusy(true);
    try {
      if (!path) {
        await libraryScanStore.getState().selectFolder();
      } else {
        try {
          await libraryApi.rootAdd();
        } catch (failure) {
          presentError(failure, { key: `${prefix}.add_failed` });
        }
      }
      await refresh();
    } finally {
      setBusy(false);
    }
  };

  const remove = async (root: RootDto) => {
    setBusy(true);
    try {
      await libraryApi.rootRemove(root.id);
    } catch (failure) {
      presentError(failure, { key: `${prefix}.remove_failed` });
    } finally {
      setBusy(false);
    }
    // The core forgets the library folder with its root: the next folder chosen is saved as it.
    await Promise.all([refresh(), client.invalidateQueries({ queryKey: queryKeys.library.path() })]);
  };

  return (
    <div data-zuno-part="folders" className="flex flex-col gap-3">
      <p className="text-sm text-muted-foreground">{t("folders_hint")}</p>
      {roots.length > 0 && (
        <ul aria-label={t("folders_list")} className="flex flex-col gap-2">
          {roots.map((root) => (
            <li key={root.id} data-zuno-part="folder-item" className="flex items-center gap-3 rounded-md border border-border px-3 py-2">
              <div className="flex min-w-0 flex-1 flex-col">
                <span title={root.path} className="truncate text-sm font-medium">
                  {root.path}
                </span>
                <span className="text-xs text-muted-foreground">{t("root_tracks", { count: root.trackCount })}</span>
              </div>
              <IconButton size="sm" label={t("remove_folder", { path: root.path })} disabled={busy} onClick={() => void remove(root)}>
                <X size={16} aria-hidden="true" />
              </IconButton>
            </li>
          ))}
        </ul>
      )}
      <Button
        variant={roots.length === 0 ? "default" : "outline"}
        className="self-start"
        icon={<FolderPlus size={16} aria-hidden="true" />}
        isLoading={selecting}
        disabled={selecting || busy}
        onClick={() => void add()}
      >
        {selecting ? t("opening") : roots.length === 0 ? t("choose_folder") : t("add_another")}
      </Button>
      <FolderStatus roots={roots} />
    </div>
  );
}
