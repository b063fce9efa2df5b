// Above the queue: where it plays from, and Shuffle up next, Clear up next and Save as playlist
// (icon buttons with "Open the queue view" in the side panel, outlined buttons with text on the
// screen). Saving asks for the name first, the source's label offered.
import { useNavigate } from "@tanstack/react-router";
import { Eraser, ListMusic, ListPlus, Maximize2, Shuffle } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useStore } from "zustand";

import { PlaylistNameDialog } from "../collections/later-dialogs";
import { useTranslator, type Translate } from "../i18n/translate";
import type { PlaySource } from "../ipc/generated/wire-types";
import { playerStore } from "../ipc/player-store";
import { Button } from "../ui/button";
import { IconButton } from "../ui/icon-button";
import { upcomingCount } from "./queue-rows";
import { useQueueActions } from "./use-queue-actions";

/** The toolbar's line about the source, "Not playing from a list" without one. */
export function sourceLine(source: PlaySource | null, t: Translate): string {
  if (!source) return t("no_source");
  return t("playing_from", { source: source.label || t(`source_kind.${source.kind}`) });
}

interface ToolbarAction {
  id: string;
  label: string;
  icon: ReactNode;
  disabled: boolean;
  run: () => void;
}

export function QueueToolbar({ variant }: { variant: "view" | "panel" }) {
  const t = useTranslator("screens.queue");
  const navigate = useNavigate();
  const source = useStore(playerStore, (state) => state.source);
  const upcoming = useStore(playerStore, (state) => upcomingCount(state.entries.length, state.currentIndex));
  const empty = useStore(playerStore, (state) => state.entries.length === 0);
  const actions = useQueueActions();
  // The name asked for, with the name the dialog starts from; null while it is closed.
  const [naming, setNaming] = useState<string | null>(null);
  const list: ToolbarAction[] = [
    { id: "shuffle", label: t("shuffle_up_next"), icon: <Shuffle aria-hidden="true" size={16} />, disabled: upcoming < 2, run: () => void actions.shuffleUpNext() },
    { id: "clear", label: t("clear_up_next"), icon: <Eraser aria-hidden="true" size={16} />, disabled: upcoming === 0, run: () => void actions.clearUpNext() },
    { id: "save", label: t("save_as_playlist"), icon: <ListPlus aria-hidden="true" size={16} />, disabled: empty, run: () => setNaming(source?.label ?? "") },
  ];
  return (
    <div data-zuno="queue-toolbar" data-variant={variant} className="flex flex-wrap items-center gap-2 py-2">
      <p data-zuno-part="source" className="flex min-w-0 flex-1 items-center gap-2 truncate text-sm text-muted-foreground">
        <ListMusic aria-hidden="true" size={14} className="shrink-0" />
        <span className="truncate">{sourceLine(source, t)}</span>
      </p>
      <div className="flex items-center gap-1">
        {list.map((action) =>
          variant === "panel" ? (
            <IconButton key={action.id} label={action.label} size="sm" disabled={action.disabled} onClick={action.run}>
              {action.icon}
            </IconButton>
          ) : (
            <Button key={action.id} variant="outline" size="sm" disabled={action.disabled} onClick={action.run}>
              {action.icon}
              {action.label}
            </Button>
          ),
        )}
        {variant === "panel" && (
          <IconButton label={t("open_view")} size="sm" onClick={() => void navigate({ to: "/queue" })}>
            <Maximize2 aria-hidden="true" size={16} />
          </IconButton>
        )}
      </div>
      {naming !== null && <PlaylistNameDialog mode="create" initialName={naming} onSubmit={(name) => actions.saveAsPlaylist(name)} onClose={() => setNaming(null)} />}
    </div>
  );
}
