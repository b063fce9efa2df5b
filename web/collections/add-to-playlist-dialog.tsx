// The "Add to playlist" picker: a search that finds a manual playlist or names a new one, the
// playlists changed most recently first, and a row that makes a new playlist from the query.
// Choosing closes the picker; the caller resolves the ids and adds or creates.
import { useRef, useState } from "react";

import { useTranslator } from "../i18n/translate";
import { currentLanguage } from "../i18n/translator";
import { Dialog, DialogContent } from "../ui/dialog";
import { ErrorState } from "../ui/error-state";
import { SearchInput } from "../ui/search-input";
import { Skeleton } from "../ui/skeleton";
import type { PlaylistDto } from "../ipc/generated/wire-types";
import { PlaylistCover } from "./playlist-cover";
import { playlistNameLimit } from "./playlist-name-dialog";
import { enterChoice, pickerCandidates, pickerRows } from "./playlist-picker-rows";
import { usePlaylists } from "./playlist-queries";

export interface AddToPlaylistDialogProps {
  count: number;
  onChoose: (playlist: PlaylistDto) => void;
  onCreate: (name: string) => void;
  onClose: () => void;
}

export function AddToPlaylistDialog({ count, onChoose, onCreate, onClose }: AddToPlaylistDialogProps) {
  const t = useTranslator("components.playlists.picker");
  const tPlaylists = useTranslator("components.playlists");
  const playlists = usePlaylists();
  // The field's own text: nothing the core answers writes it.
  const [query, setQuery] = useState("");
  const search = useRef<HTMLInputElement>(null);
  const locale = currentLanguage();

  const candidates = pickerCandidates(playlists.data ?? []);
  const rows = pickerRows(candidates, query, locale);
  const named = query.trim();

  const create = () => onCreate(named === "" ? t("new_default") : named);
  const enter = (text: string) => {
    const choice = enterChoice(candidates, text, locale);
    if (choice?.kind === "choose") onChoose(choice.playlist);
    else if (choice?.kind === "create") onCreate(choice.name);
  };

  const row = (playlist: PlaylistDto) => (
    <li key={playlist.id}>
      <button
        type="button"
        data-zuno-part="row"
        onClick={() => onChoose(playlist)}
        className="flex w-full items-center gap-3 rounded-md px-2 py-1.5 text-left hover:bg-accent focus-visible:bg-accent focus-visible:outline-none"
      >
        <PlaylistCover playlist={playlist} size="xs" pixels={32} />
        <span className="flex min-w-0 flex-1 flex-col">
          <span data-zuno-part="name" className="truncate text-sm font-medium">
            {playlist.name}
          </span>
          <span className="text-xs text-muted-foreground">{tPlaylists("track_count", { count: playlist.trackCount })}</span>
        </span>
      </button>
    </li>
  );
  const section = (heading: string, list: PlaylistDto[], part: string) =>
    list.length > 0 && (
      <section data-zuno-part={part} aria-label={heading} className="flex flex-col gap-0.5">
        <h3 data-zuno-part="heading" className="px-2 pt-2 text-xs font-medium uppercase text-muted-foreground">
          {heading}
        </h3>
        <ul className="flex flex-col gap-0.5">{list.map(row)}</ul>
      </section>
    );

  let body;
  if (playlists.isPending) {
    body = (
      <div data-zuno-part="loading" role="status" aria-busy="true" className="flex flex-col gap-2">
        <Skeleton className="h-10" />
        <Skeleton className="h-10" />
      </div>
    );
  } else if (playlists.isError) {
    body = <ErrorState title={tPlaylists("load_failed")} onRetry={() => void playlists.refetch()} className="p-4" />;
  } else if (candidates.length === 0) {
    body = (
      <p data-zuno-part="empty" className="px-2 text-sm text-muted-foreground">
        {t("none_yet")}
      </p>
    );
  } else if (rows.kind === "matches" && rows.matches.length === 0) {
    body = (
      <p data-zuno-part="empty" className="px-2 text-sm text-muted-foreground">
        {t("no_match")}
      </p>
    );
  } else if (rows.kind === "matches") {
    body = <ul className="flex flex-col gap-0.5">{rows.matches.map(row)}</ul>;
  } else {
    body = (
      <>
        {section(t("recent"), rows.recent, "recent")}
        {section(t("all"), rows.all, "all")}
      </>
    );
  }

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent zuno="add-to-playlist" size="sm" title={t("title")} description={t("description", { count })} initialFocus={search}>
        <SearchInput
          ref={search}
          data-zuno-part="search"
          value={query}
          onValueChange={setQuery}
          onSubmit={enter}
          maxLength={playlistNameLimit}
          aria-label={t("search_label")}
          placeholder={t("search_placeholder")}
        />
        <div data-zuno-part="list" className="-mx-2 flex max-h-64 flex-col gap-0.5 overflow-y-auto px-2">
          <button
            type="button"
            data-zuno-part="new"
            onClick={create}
            className="flex w-full items-center gap-3 rounded-md px-2 py-2 text-left text-sm font-medium hover:bg-accent focus-visible:bg-accent focus-visible:outline-none"
          >
            <span className="truncate">{named === "" ? t("new_default") : t("new_named", { name: named })}</span>
          </button>
          {body}
        </div>
      </DialogContent>
    </Dialog>
  );
}
