// The song list of an album page (grouped by disc) and of an artist page's top songs (ranked).
// One tab stop: the active row's button. ArrowUp and ArrowDown move between rows, Home and End go
// to the ends, a row whose file is missing included; ContextMenu, Shift+F10 or a right click open
// the row's actions. The heart shows while liked, hovered or focused (always under a coarse
// pointer) and is not a tab stop of its own.
import { AlertTriangle } from "lucide-react";
import { useId, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent } from "react";
import { useStore } from "zustand";

import { formatDuration } from "../i18n/formatters";
import { useTranslator } from "../i18n/translate";
import { playerStore } from "../ipc/player-store";
import { ActionContextMenu } from "../shortcuts/action-context-menu";
import { cn } from "../ui/cn";
import { EqualizerIcon } from "../ui/equalizer-icon";
import { Tooltip } from "../ui/tooltip";
import { albumTrackGroups, distinctArtist, shownTrackNumber, type AlbumTrackEntry } from "./album-track-rules";
import { LikeButton } from "./like-button";
import { useTrackActionSet } from "./track-action-set";
import type { TrackRowDto } from "../ipc/generated/wire-types";

export interface AlbumTrackListProps {
  tracks: readonly TrackRowDto[];
  /** The album's artist; a row names its own artist only when it differs. Empty: never. */
  albumArtist?: string;
  onPlay: (trackId: number) => void;
  /** One group, numbered by position. */
  ranked?: boolean;
  /** A second line per row, in the rows' order. */
  subtitles?: readonly string[];
  /** A play count per row, in the rows' order. */
  playCounts?: readonly number[];
  label?: string;
}

/** The context menu's place for a row opened from the keyboard: 24 px in from its left, at its bottom. */
export const keyboardMenuInset = 24;
const rowSelector = "[data-zuno-part=row]";

interface OpenMenu {
  trackId: number;
  point: { x: number; y: number };
}

function RowMenu({ menu, onPlay, onClose }: { menu: OpenMenu; onPlay: (trackId: number) => void; onClose: () => void }) {
  const t = useTranslator("screens.album_detail");
  const ids = useMemo(() => [menu.trackId], [menu.trackId]);
  const play = useMemo(() => () => onPlay(menu.trackId), [onPlay, menu.trackId]);
  const actions = useTrackActionSet({ ids, count: 1, play });
  return <ActionContextMenu point={menu.point} onClose={onClose} groups={actions.groups} label={t("menu_label")} />;
}

export function AlbumTrackList({ tracks, albumArtist = "", onPlay, ranked = false, subtitles, playCounts, label }: AlbumTrackListProps) {
  const t = useTranslator("screens.album_detail");
  const currentTrackId = useStore(playerStore, (s) => s.currentTrackId);
  const playing = useStore(playerStore, (s) => s.status === "playing");
  const idBase = useId();
  const groups = useMemo(() => albumTrackGroups(tracks, ranked), [tracks, ranked]);
  const [active, setActive] = useState(0);
  const [menu, setMenu] = useState<OpenMenu | null>(null);
  const root = useRef<HTMLDivElement>(null);
  const activeIndex = Math.min(active, Math.max(0, tracks.length - 1));
  const several = groups.length > 1;

  const rowButtons = () => Array.from(root.current?.querySelectorAll<HTMLElement>(rowSelector) ?? []);
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return;
    const buttons = rowButtons();
    const current = buttons.findIndex((button) => button === document.activeElement);
    if (current < 0) return;
    if (event.key === "ContextMenu" || (event.key === "F10" && event.shiftKey)) {
      event.preventDefault();
      const row = buttons[current]!.closest<HTMLElement>("[data-zuno=album-track]");
      const box = (row ?? buttons[current]!).getBoundingClientRect();
      const id = tracks[current]?.id;
      if (id !== undefined) setMenu({ trackId: id, point: { x: box.left + keyboardMenuInset, y: box.bottom } });
      return;
    }
    if (event.shiftKey) return;
    const last = buttons.length - 1;
    const target = event.key === "ArrowDown" ? Math.min(last, current + 1) : event.key === "ArrowUp" ? Math.max(0, current - 1) : event.key === "Home" ? 0 : event.key === "End" ? last : -1;
    if (target < 0) return;
    event.preventDefault();
    setActive(target);
    buttons[target]!.focus();
  };

  const renderRow = ({ track, position, index }: AlbumTrackEntry) => {
    const title = track.title || t("unknown_title");
    const missing = track.unavailable;
    const subtitle = subtitles?.[index];
    const artist = subtitle === undefined ? distinctArtist(track.artist, albumArtist) : null;
    const plays = playCounts?.[index];
    const current = track.id === currentTrackId;
    const rowLabel = missing
      ? t("row_label_missing", { position, title })
      : subtitle !== undefined
        ? t("row_label_subtitle", { position, title, album: subtitle })
        : artist !== null
          ? t("row_label_artist", { position, title, artist })
          : t("row_label", { position, title });
    const openAtPointer = (event: MouseEvent) => {
      event.preventDefault();
      setMenu({ trackId: track.id, point: { x: event.clientX, y: event.clientY } });
    };
    return (
      <li
        key={`${track.id}-${index}`}
        data-zuno="album-track"
        data-track-id={track.id}
        data-current={current || undefined}
        data-missing={missing || undefined}
        onContextMenu={openAtPointer}
        className="group/row flex items-center gap-3 rounded-md px-2 hover:bg-accent/50 focus-within:bg-accent/50"
      >
        <button
          type="button"
          data-zuno-part="row"
          tabIndex={index === activeIndex ? 0 : -1}
          aria-label={rowLabel}
          aria-disabled={missing || undefined}
          onFocus={() => setActive(index)}
          onClick={() => {
            if (!missing) onPlay(track.id);
          }}
          className={cn("flex min-h-12 min-w-0 flex-1 items-center gap-3 py-1.5 text-start focus-visible:outline-2 focus-visible:outline-ring", missing && "cursor-default opacity-60")}
        >
          <span className="w-7 shrink-0 text-end text-sm tabular-nums text-muted-foreground">
            {current && playing ? <EqualizerIcon /> : shownTrackNumber(track, position, ranked)}
          </span>
          <span className="flex min-w-0 flex-col">
            <span data-zuno-part="title" className={cn("truncate text-sm", current && "text-primary")}>
              {title}
            </span>
            {missing ? (
              <Tooltip content={t("file_missing_hint")}>
                <span data-zuno-part="missing" className="flex items-center gap-1 text-xs text-warning">
                  <AlertTriangle className="size-3" aria-hidden />
                  {t("file_missing")}
                </span>
              </Tooltip>
            ) : subtitle !== undefined || artist !== null ? (
              <span data-zuno-part="subtitle" className="truncate text-xs text-muted-foreground">
                {subtitle ?? artist}
              </span>
            ) : null}
          </span>
        </button>
        {!missing && (
          <LikeButton
            track={track}
            tabIndex={-1}
            className={cn("opacity-0 group-hover/row:opacity-100 group-focus-within/row:opacity-100 pointer-coarse:opacity-100", track.liked && "opacity-100")}
          />
        )}
        {plays !== undefined && !missing && (
          <span data-zuno-part="plays" className="shrink-0 text-xs tabular-nums text-muted-foreground">
            {t("plays", { count: plays })}
          </span>
        )}
        <span data-zuno-part="duration" className="w-12 shrink-0 text-end text-sm tabular-nums text-muted-foreground">
          {missing ? "" : formatDuration(track.durationMs)}
        </span>
      </li>
    );
  };

  return (
    <div ref={root} data-zuno-part="tracks" onKeyDown={onKeyDown} className="flex flex-col gap-4">
      {groups.map((group, groupIndex) => {
        const heading = t("disc", { number: group.disc });
        const headingId = `${idBase}-disc-${groupIndex}`;
        return (
          <section key={groupIndex} aria-labelledby={several ? headingId : undefined} aria-label={several ? undefined : (label ?? t("tracks_label"))}>
            {several && (
              <h3 id={headingId} data-zuno-part="disc" className="mb-1 px-2 text-sm font-semibold text-muted-foreground">
                {heading}
              </h3>
            )}
            <ol className="flex flex-col">{group.entries.map(renderRow)}</ol>
          </section>
        );
      })}
      {menu && <RowMenu menu={menu} onPlay={onPlay} onClose={() => setMenu(null)} />}
    </div>
  );
}
