// The head of a playlist's page: cover, kind, name, description, counts, a smart playlist's rules,
// Play, Shuffle, Add to queue, "Edit rules…" and "More actions". The playing actions load the
// stored order's ids (up to 10,000) and ignore presses while one of them runs.
import { useNavigate } from "@tanstack/react-router";
import { ListPlus, MoreHorizontal, Play, Shuffle } from "lucide-react";
import { useRef, useState } from "react";

import { formatLongDuration } from "../i18n/formatters";
import { translate, useTranslator } from "../i18n/translate";
import { playerApi } from "../ipc/player-api";
import { playerStore } from "../ipc/player-store";
import { presentError } from "../ipc/present-error";
import { shuffled } from "../library/shuffle";
import { ActionContextMenu, type ContextMenuItem } from "../shortcuts/action-context-menu";
import { Button } from "../ui/button";
import { toast } from "../ui/toast-store";
import type { PlaylistDto } from "../ipc/generated/wire-types";
import { playLimit, usePlaylistActions } from "./playlist-actions";
import { playlistApi } from "./playlist-api";
import { PlaylistCover } from "./playlist-cover";
import { PlaylistDescriptionDialog } from "./playlist-description-dialog";
import { usePlaylistFileActions } from "./playlist-file-actions";
import { playlistSource } from "./playlist-items";
import { PlaylistNameDialog, type PlaylistNameMode } from "./playlist-name-dialog";
import { useSmartPlaylistActions } from "./smart-playlist-actions";
import { openSmartRulesEditor } from "./smart-playlist-link";
import { SmartRulesSummary } from "./smart-rules-summary";

export const queuedToastMs = 2500;
const key = (name: string) => `screens.playlist_detail.${name}`;

interface Naming {
  mode: PlaylistNameMode;
  initialName: string;
  submit: (name: string) => Promise<unknown>;
}

/** Focuses the playlists screen's heading once it is drawn (a few frames at most). */
function focusPlaylistsHeading(framesLeft = 30): void {
  const heading = document.querySelector<HTMLElement>("[data-zuno=playlists] h1");
  if (heading) {
    heading.tabIndex = -1;
    heading.focus();
    return;
  }
  if (framesLeft > 0) requestAnimationFrame(() => focusPlaylistsHeading(framesLeft - 1));
}

export function PlaylistDetailHeader({ playlist }: { playlist: PlaylistDto }) {
  const t = useTranslator("screens.playlist_detail");
  const tp = useTranslator("components.playlists");
  const navigate = useNavigate();
  const actions = usePlaylistActions();
  const files = usePlaylistFileActions();
  const { refresh } = useSmartPlaylistActions();
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const [naming, setNaming] = useState<Naming | null>(null);
  const [describing, setDescribing] = useState(false);
  const moreButton = useRef<HTMLButtonElement>(null);
  const [menuPoint, setMenuPoint] = useState<{ x: number; y: number } | null>(null);
  const none = playlist.trackCount === 0;

  // Loads the stored order's ids and hands them on; one action at a time.
  const withIds = async (failedKey: string, then: (ids: number[]) => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      let ids: number[];
      try {
        ids = await playlistApi.trackIds(playlist.id, 0, playLimit);
      } catch (error) {
        presentError(error, { key: failedKey });
        return;
      }
      if (ids.length > 0) await then(ids);
    } finally {
      running.current = false;
      setBusy(false);
    }
  };
  const source = playlistSource(playlist);
  const play = () => void withIds(key("failed_play"), (ids) => playerStore.getState().playPlaylist(ids, 0, source));
  const shuffle = () => void withIds(key("failed_play"), (ids) => playerStore.getState().playPlaylist(shuffled(ids), 0, source));
  const addToQueue = () =>
    void withIds(key("failed_queue"), async (ids) => {
      try {
        await playerApi.addToQueue(ids, "end", source);
        toast(translate(key("queued_end"), { count: ids.length }), { duration: queuedToastMs });
      } catch (error) {
        presentError(error, { key: key("failed_queue") });
      }
    });

  const toNewPlaylist = (id: number) => void navigate({ to: `/playlists/${id}` as never, search: { sort: "custom", dir: "asc" } as never });
  const remove = async () => {
    if (await actions.remove(playlist)) {
      await navigate({ to: "/playlists" as never });
      focusPlaylistsHeading();
    }
  };

  const groups: ContextMenuItem[][] = [
    playlist.smart
      ? [
          { id: "edit_rules", label: t("edit_rules"), run: () => openSmartRulesEditor(playlist) },
          ...(playlist.snapshot ? [{ id: "refresh", label: t("refresh"), run: () => void refresh(playlist) }] : []),
        ]
      : [],
    [
      { id: "rename", label: t("rename"), run: () => setNaming({ mode: "rename", initialName: playlist.name, submit: (name) => actions.rename(playlist.id, name) }) },
      { id: "edit_description", label: t("edit_description"), run: () => setDescribing(true) },
      {
        id: "duplicate",
        label: t("duplicate"),
        run: () =>
          setNaming({
            mode: "duplicate",
            initialName: tp("copy_name", { name: playlist.name }),
            submit: async (name) => {
              const copy = await actions.duplicate(playlist.id, name);
              if (copy) toNewPlaylist(copy.id);
              return copy;
            },
          }),
      },
    ],
    [
      { id: "export", label: t("export"), run: () => void files.exportPlaylist(playlist, false) },
      { id: "export_relative", label: t("export_relative"), run: () => void files.exportPlaylist(playlist, true) },
    ],
    [{ id: "delete", label: t("delete"), destructive: true, run: () => void remove() }],
  ];

  const openMenu = () => {
    const box = moreButton.current?.getBoundingClientRect();
    if (box) setMenuPoint({ x: box.left, y: box.bottom });
  };

  return (
    <header data-zuno-part="hero" className="flex flex-wrap items-end gap-6">
      <PlaylistCover playlist={playlist} size="lg" pixels={320} />
      <div className="flex min-w-0 flex-1 flex-col gap-2">
        <span className="text-xs font-medium uppercase tracking-wide text-muted-foreground">{t(playlist.smart ? "kind_smart" : "kind_playlist")}</span>
        <h1 data-zuno-part="title" title={playlist.name} className="truncate font-display text-4xl font-bold">
          {playlist.name}
        </h1>
        {playlist.description && (
          <p data-zuno-part="description" className="line-clamp-2 text-sm text-muted-foreground">
            {playlist.description}
          </p>
        )}
        <div className="flex flex-wrap items-center gap-2 text-sm text-muted-foreground">
          <span data-zuno-part="stats">{t("stats", { count: playlist.trackCount, duration: formatLongDuration(playlist.durationMs) })}</span>
          {playlist.unavailableCount > 0 && (
            <span data-zuno-part="missing" className="text-warning">
              {t("missing", { count: playlist.unavailableCount })}
            </span>
          )}
        </div>
        {playlist.smart && <SmartRulesSummary playlist={playlist} />}
        <div data-zuno-part="actions" className="mt-2 flex flex-wrap items-center gap-2">
          <Button data-zuno-part="play" disabled={none || busy} onClick={play}>
            <Play className="size-4 fill-current" aria-hidden />
            {t("play")}
          </Button>
          <Button data-zuno-part="shuffle" variant="outline" disabled={none || busy} onClick={shuffle}>
            <Shuffle className="size-4" aria-hidden />
            {t("shuffle")}
          </Button>
          <Button data-zuno-part="enqueue" variant="outline" disabled={none || busy} onClick={addToQueue}>
            <ListPlus className="size-4" aria-hidden />
            {t("add_to_queue")}
          </Button>
          {playlist.smart && (
            <Button data-zuno-part="edit-rules" variant="outline" onClick={() => openSmartRulesEditor(playlist)}>
              {t("edit_rules")}
            </Button>
          )}
          <Button ref={moreButton} variant="outline" size="icon" aria-label={t("more")} aria-haspopup="menu" aria-expanded={menuPoint !== null} data-zuno-part="more" onClick={openMenu}>
            <MoreHorizontal className="size-4" aria-hidden />
          </Button>
          <ActionContextMenu point={menuPoint} onClose={() => setMenuPoint(null)} groups={groups} label={t("more")} />
        </div>
      </div>
      {naming && <PlaylistNameDialog mode={naming.mode} initialName={naming.initialName} onSubmit={naming.submit} onClose={() => setNaming(null)} />}
      {describing && (
        <PlaylistDescriptionDialog initialText={playlist.description ?? ""} onSave={(text) => actions.setDescription(playlist.id, text)} onClose={() => setDescribing(false)} />
      )}
    </header>
  );
}
