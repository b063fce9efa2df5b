// The "Add to playlist" picker: a search that finds a manual playlist or names a new one, the
// playlists changed most recently first, and a row that makes a new playlist from the query.
// Choosing closes the picker; the caller resolves the ids and adds or creates. Only the rows in
// view are drawn, so a library of a thousand playlists opens and filters as fast as a few.
import { useVirtualizer } from "@tanstack/react-virtual";
import { useMemo, useRef, useState } from "react";

import { useTranslator } from "../i18n/translate";
import { currentLanguage } from "../i18n/translator";
import { Dialog, DialogContent } from "../ui/dialog";
import { ErrorState } from "../ui/error-state";
import { SearchInput } from "../ui/search-input";
import { Skeleton } from "../ui/skeleton";
import type { PlaylistDto } from "../ipc/generated/wire-types";
import { PlaylistCover } from "./playlist-cover";
import { playlistNameLimit } from "./playlist-name-dialog";
import { enterChoice, foldedNames, pickerCandidates, pickerItems, pickerRows, type PickerItem } from "./playlist-picker-rows";
import { usePlaylists } from "./playlist-queries";

const rowHeight = 44;
const headingHeight = 28;
/** The list's height before it scrolls: 16 rem. */
const listHeight = 256;

export interface AddToPlaylistDialogProps {
  count: number;
  onChoose: (playlist: PlaylistDto) => void;
  onCreate: (name: string) => void;
  onClose: () => void;
}

function PickerRow({ playlist, onChoose }: { playlist: PlaylistDto; onChoose: (playlist: PlaylistDto) => void }) {
  const t = useTranslator("components.playlists");
  return (
    <button
      type="button"
      data-zuno-part="row"
      onClick={() => onChoose(playlist)}
      className="flex h-full w-full items-center gap-3 rounded-md px-2 text-left hover:bg-accent focus-visible:bg-accent focus-visible:outline-none"
    >
      <PlaylistCover playlist={playlist} size="xs" pixels={32} />
      <span className="flex min-w-0 flex-1 flex-col">
        <span data-zuno-part="name" className="truncate text-sm font-medium">
          {playlist.name}
        </span>
        <span className="text-xs text-muted-foreground">{t("track_count", { count: playlist.trackCount })}</span>
      </span>
    </button>
  );
}

function PickerList({ items, onChoose }: { items: PickerItem[]; onChoose: (playlist: PlaylistDto) => void }) {
  const t = useTranslator("components.playlists.picker");
  const box = useRef<HTMLDivElement>(null);
  // The virtualizer's functions are its own and change with it; nothing memoises over them.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => box.current,
    estimateSize: (index) => (items[index]?.kind === "heading" ? headingHeight : rowHeight),
    // The first frame already shows the rows, before the box has been measured.
    initialRect: { width: 0, height: listHeight },
    overscan: 4,
  });
  return (
    <div ref={box} data-zuno-part="list" className="-mx-2 overflow-y-auto px-2" style={{ maxHeight: listHeight }}>
      <div className="relative" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((entry) => {
          const item = items[entry.index]!;
          return (
            <div key={item.kind === "heading" ? item.section : item.playlist.id} className="absolute inset-x-0" style={{ top: entry.start, height: entry.size }}>
              {item.kind === "heading" ? (
                <h3 data-zuno-part="heading" className="flex h-full items-end px-2 pb-1 text-xs font-medium uppercase text-muted-foreground">
                  {t(item.section)}
                </h3>
              ) : (
                <PickerRow playlist={item.playlist} onChoose={onChoose} />
              )}
            </div>
          );
        })}
      </div>
    </div>
  );
}

export function AddToPlaylistDialog({ count, onChoose, onCreate, onClose }: AddToPlaylistDialogProps) {
  const t = useTranslator("components.playlists.picker");
  const tPlaylists = useTranslator("components.playlists");
  const playlists = usePlaylists();
  // The field's own text: nothing the core answers writes it.
  const [query, setQuery] = useState("");
  const search = useRef<HTMLInputElement>(null);
  const locale = currentLanguage();

  const candidates = useMemo(() => pickerCandidates(playlists.data ?? []), [playlists.data]);
  const folded = useMemo(() => foldedNames(candidates, locale), [candidates, locale]);
  const items = useMemo(() => pickerItems(pickerRows(candidates, query, locale, folded)), [candidates, query, locale, folded]);
  const named = query.trim();

  const create = () => onCreate(named === "" ? t("new_default") : named);
  const enter = (text: string) => {
    const choice = enterChoice(candidates, text, locale);
    if (choice?.kind === "choose") onChoose(choice.playlist);
    else if (choice?.kind === "create") onCreate(choice.name);
  };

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
  } else if (candidates.length === 0 || items.length === 0) {
    body = (
      <p data-zuno-part="empty" className="px-2 text-sm text-muted-foreground">
        {t(candidates.length === 0 ? "none_yet" : "no_match")}
      </p>
    );
  } else {
    body = <PickerList items={items} onChoose={onChoose} />;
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
        <div className="flex flex-col gap-0.5">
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
