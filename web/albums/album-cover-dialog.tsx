// "Change cover": the album's cover now and where it came from, the Cover Art Archive's pictures
// for the album's release (when online covers are allowed and the release is known), an image
// file, and the way back to the files' artwork. The music files are never touched: the core keeps
// its own copy. What a search found, and the pictures found gone since, live only while the
// dialog is open. Pictures are drawn only from the program's own cover address, by hash.
import { useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useId, useRef, useState } from "react";

import { useTranslator, type Translate } from "../i18n/translate";
import { presentError } from "../ipc/present-error";
import { queryKeys } from "../ipc/query-keys";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import { Cover } from "../ui/cover";
import { Dialog, DialogContent } from "../ui/dialog";
import { success, warning } from "../ui/toast-store";
import { coverApi } from "./cover-api";
import { coverKindText, coverSearchStatus, coverStatusText, describedKinds, remainingCandidates } from "./cover-kinds";
import type { CoverFindDto, CoverOptionsDto } from "../ipc/generated/wire-types";

const prefix = "components.album_cover";

export interface CoverAlbum {
  albumId: number;
  /** The album's name as shown. */
  name: string;
  /** The cover the page knows, shown until the options arrive. */
  coverHash: string | null;
}

export interface AlbumCoverDialogProps {
  album: CoverAlbum;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

export function AlbumCoverDialog({ album, open, onOpenChange }: AlbumCoverDialogProps) {
  const t = useTranslator(prefix);
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent
        zuno="album-cover-dialog"
        size="lg"
        title={t("title", { name: album.name })}
        description={t("description")}
        initialFocus='[data-zuno-part="body"]'
      >
        <CoverDialogBody album={album} close={() => onOpenChange(false)} />
      </DialogContent>
    </Dialog>
  );
}

type Running = "find" | "use" | "choose" | "revert";

// The album's cover changed: every album answer is read again, Home's shelves with them.
const coverChanged = (client: QueryClient) =>
  Promise.all([client.invalidateQueries({ queryKey: queryKeys.albums.all() }), client.invalidateQueries({ queryKey: queryKeys.home.all() })]);

function chosenText(options: CoverOptionsDto | undefined, t: Translate): string {
  if (options?.chosen === "online") return t("chosen_online");
  if (options?.chosen === "user") return t("chosen_file");
  return t("from_files");
}

function CoverDialogBody({ album, close }: { album: CoverAlbum; close: () => void }) {
  const t = useTranslator(prefix);
  const client = useQueryClient();
  const { albumId } = album;
  const archiveHeading = useId();
  const fileHeading = useId();
  // Read at every opening: the state may have changed behind the page (another window, a scan).
  const options = useQuery({
    queryKey: queryKeys.albums.coverOptions(albumId),
    queryFn: () => coverApi.options(albumId),
    staleTime: 0,
    refetchOnMount: "always",
  });
  const [running, setRunning] = useState<Running | null>(null);
  const runningRef = useRef<Running | null>(null);
  const [found, setFound] = useState<CoverFindDto | null>(null);
  const [removed, setRemoved] = useState<ReadonlySet<string>>(() => new Set());

  /** Runs one of the four actions unless one is already running; presses meanwhile do nothing. */
  const run = async (what: Running, action: () => Promise<void>) => {
    if (runningRef.current !== null) return;
    runningRef.current = what;
    setRunning(what);
    try {
      await action();
    } finally {
      runningRef.current = null;
      setRunning(null);
    }
  };

  const find = () =>
    run("find", async () => {
      try {
        const answer = await coverApi.find(albumId);
        setRemoved(new Set());
        setFound(answer);
      } catch (error) {
        presentError(error, { key: `${prefix}.find_failed` });
      }
    });

  const use = (imageId: string) =>
    run("use", async () => {
      let cover: string | null;
      try {
        cover = await coverApi.apply(albumId, imageId);
      } catch (error) {
        presentError(error, { key: `${prefix}.failed` });
        return;
      }
      void coverChanged(client);
      if (cover === null) {
        warning(t("gone"));
        setRemoved((before) => new Set(before).add(imageId));
        return;
      }
      success(t("changed"));
      close();
    });

  const chooseFile = () =>
    run("choose", async () => {
      let cover: string | null;
      try {
        cover = await coverApi.chooseFile(albumId);
      } catch (error) {
        presentError(error, { key: `${prefix}.file_failed` });
        return;
      }
      // Cancelled, or another dialog of the program is open: nothing changed.
      if (cover === null) return;
      void coverChanged(client);
      success(t("changed"));
      close();
    });

  const revert = () =>
    run("revert", async () => {
      try {
        await coverApi.revert(albumId);
      } catch (error) {
        presentError(error, { key: `${prefix}.failed` });
        return;
      }
      void coverChanged(client);
      success(t("reverted"));
      close();
    });

  const busy = running !== null;
  const marked = "aria-disabled:cursor-not-allowed aria-disabled:opacity-50";
  const current = options.data ? (options.data.current ?? null) : album.coverHash;
  const status = coverSearchStatus(running === "find", found, removed);
  const candidates = found && found.lookup !== "noRelease" ? remainingCandidates(found, removed) : [];

  let archive;
  if (options.isPending) archive = <p className="text-sm text-muted-foreground">{t("loading")}</p>;
  else if (options.isError)
    archive = (
      <div className="flex flex-wrap items-center gap-3">
        <p className="text-sm text-destructive">{t("options_failed")}</p>
        <Button size="sm" variant="outline" onClick={() => void options.refetch()} disabled={options.isFetching}>
          {t("retry")}
        </Button>
      </div>
    );
  else if (!options.data.online) archive = <p data-zuno-part="note" className="text-sm text-muted-foreground">{t("needs_online")}</p>;
  else if (!options.data.hasRelease) archive = <p data-zuno-part="note" className="text-sm text-muted-foreground">{t("no_release")}</p>;
  else
    archive = (
      <>
        <p data-zuno-part="privacy" className="text-sm text-muted-foreground">
          {t("privacy")}
        </p>
        <Button data-zuno-part="search" className={cn("w-fit", marked)} aria-disabled={busy || undefined} isLoading={running === "find"} onClick={() => void find()}>
          {running === "find" ? t("searching") : t("find")}
        </Button>
      </>
    );

  return (
    <div data-zuno-part="body" tabIndex={-1} className="flex flex-col gap-5 focus:outline-none">
      <div data-zuno-part="cover" className="flex items-center gap-4">
        <Cover hash={current} name={album.name} size="lg" pixels={160} alt={t("current_alt", { name: album.name })} />
        <p data-zuno-part="source" className="text-sm">
          {chosenText(options.data, t)}
        </p>
      </div>

      <section data-zuno-part="archive" aria-labelledby={archiveHeading} className="flex flex-col gap-3">
        <h3 id={archiveHeading} className="font-semibold">
          {t("archive_title")}
        </h3>
        {archive}
        <p data-zuno-part="state" role="status" className="text-sm">
          {coverStatusText(status, t)}
        </p>
        {candidates.length > 0 && (
          <ul data-zuno-part="candidates" aria-label={t("candidates_label")} className="grid grid-cols-[repeat(auto-fill,minmax(10rem,1fr))] gap-4">
            {candidates.map((candidate, i) => {
              const kind = describedKinds(candidate.types, t);
              const place = { index: i + 1, count: candidates.length, kind };
              return (
                <li key={candidate.imageId} data-zuno-part="candidate" data-image-id={candidate.imageId} className="flex flex-col gap-2">
                  <Cover hash={candidate.preview} size="lg" pixels={160} alt={t("candidate_alt", place)} />
                  <div data-zuno-part="kinds" className="flex flex-wrap gap-1">
                    {candidate.types.length === 0 ? (
                      <span data-zuno-part="badge" className="rounded border px-1.5 text-xs text-muted-foreground">
                        {kind}
                      </span>
                    ) : (
                      candidate.types.map((type, k) => (
                        <span key={`${k}-${type}`} data-zuno-part="badge" className="rounded border px-1.5 text-xs">
                          {coverKindText(type, t)}
                        </span>
                      ))
                    )}
                  </div>
                  <Button size="sm" variant="outline" className={marked} aria-label={t("use_label", place)} aria-disabled={busy || undefined} onClick={() => void use(candidate.imageId)}>
                    {t("use")}
                  </Button>
                </li>
              );
            })}
          </ul>
        )}
      </section>

      <section data-zuno-part="file" aria-labelledby={fileHeading} className="flex flex-col gap-3">
        <h3 id={fileHeading} className="font-semibold">
          {t("file_title")}
        </h3>
        <p className="text-sm text-muted-foreground">{t("file_hint")}</p>
        <Button className={cn("w-fit", marked)} variant="outline" aria-disabled={busy || undefined} isLoading={running === "choose"} onClick={() => void chooseFile()}>
          {t("choose_file")}
        </Button>
      </section>

      {options.data?.chosen && (
        <Button data-zuno-part="revert" className={cn("w-fit", marked)} variant="ghost" aria-disabled={busy || undefined} isLoading={running === "revert"} onClick={() => void revert()}>
          {t("revert")}
        </Button>
      )}
    </div>
  );
}
