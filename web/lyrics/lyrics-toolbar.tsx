// The lyrics panel's toolbar: the editor, the online lyrics popover (while online lyrics are allowed or the
// lyrics came from online), fullscreen lyrics, the song's timing (synced lyrics only), and the
// text size and alignment of the `lyrics` settings group.
import { AlignCenter, AlignLeft, AArrowDown, AArrowUp, Clock, Globe, Maximize2, PencilLine } from "lucide-react";
import { useRef, useState, type MouseEvent, type ReactNode, type Ref } from "react";

import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import { Popover, PopoverContent, PopoverTrigger } from "../ui/popover";
import { useChangeLyricsSettings, useRemoveOnlineLyrics, useSetLyricsOffset } from "./lyrics-actions";
import type { CurrentLyrics } from "./lyrics-queries";
import { KaraokeStore, LyricsEditorStore, OnlineLyricsStore } from "./lyrics-stores";
import { fontSizes, formatOffset, steppedFontSize, steppedOffset } from "./lyric-times";

interface ToolButtonProps {
  label: string;
  zuno?: string;
  active?: boolean;
  disabled?: boolean;
  keyShortcuts?: string;
  onClick?: (event: MouseEvent<HTMLButtonElement>) => void;
  ref?: Ref<HTMLButtonElement>;
  children: ReactNode;
}

function ToolButton({ label, zuno, active = false, disabled = false, keyShortcuts, onClick, children, ...rest }: ToolButtonProps) {
  return (
    <button
      {...rest}
      type="button"
      data-zuno={zuno}
      aria-label={label}
      aria-disabled={disabled || undefined}
      aria-keyshortcuts={keyShortcuts}
      title={label}
      onClick={(event) => {
        if (disabled) return;
        onClick?.(event);
      }}
      className={cn(
        "inline-flex size-8 items-center justify-center rounded-md hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring aria-disabled:opacity-40 aria-disabled:hover:bg-transparent",
        active ? "text-primary" : "text-muted-foreground",
      )}
    >
      {children}
    </button>
  );
}

function TimingPopover({ lyrics, trackId }: { lyrics: CurrentLyrics; trackId: number }) {
  const t = useTranslator("components.lyrics");
  const setOffset = useSetLyricsOffset();
  const song = lyrics.query.data?.offsetMs ?? 0;
  const source = lyrics.source;
  const send = (offsetMs: number) => {
    if (source !== null) setOffset.mutate({ trackId, source, offsetMs });
  };
  return (
    <Popover>
      <PopoverTrigger>
        <ToolButton label={t("timing")} zuno="lyrics-timing-button" active={song !== 0}>
          <Clock className="size-4" aria-hidden />
        </ToolButton>
      </PopoverTrigger>
      <PopoverContent side="bottom" align="end" label={t("timing")} className="w-64 space-y-3">
        <p className="text-xs text-muted-foreground">{t("timing_hint")}</p>
        <div className="flex items-center justify-between gap-2">
          <Button variant="outline" size="sm" onClick={(event) => send(steppedOffset(song, -1, event.shiftKey))}>
            {t("later")}
          </Button>
          <span data-zuno="lyrics-offset-value" aria-live="polite" className="min-w-14 text-center text-sm tabular-nums">
            {formatOffset(song)}
          </span>
          <Button variant="outline" size="sm" onClick={(event) => send(steppedOffset(song, 1, event.shiftKey))}>
            {t("sooner")}
          </Button>
        </div>
        <Button variant="ghost" size="sm" className="w-full" disabled={song === 0} onClick={() => send(0)}>
          {t("reset_timing")}
        </Button>
      </PopoverContent>
    </Popover>
  );
}

function OnlinePopover({ lyrics, trackId, allowed, onRemoved }: { lyrics: CurrentLyrics; trackId: number; allowed: boolean; onRemoved: () => void }) {
  const t = useTranslator("components.online_lyrics");
  const [open, setOpen] = useState(false);
  const remove = useRemoveOnlineLyrics();
  const fromOnline = lyrics.source === "online";
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger>
        <ToolButton label={fromOnline ? t("menu_current") : t("menu")} zuno="lyrics-online-button" active={fromOnline}>
          <Globe className="size-4" aria-hidden />
        </ToolButton>
      </PopoverTrigger>
      <PopoverContent side="bottom" align="start" label={t("menu")} className="w-64 space-y-2">
        {fromOnline && <p className="text-xs text-muted-foreground">{t("source_note")}</p>}
        {allowed && (
          <Button
            variant="outline"
            size="sm"
            className="w-full"
            onClick={() => {
              setOpen(false);
              OnlineLyricsStore.getState().openFor(trackId);
            }}
          >
            {fromOnline ? t("choose_another") : t("search_lyrics")}
          </Button>
        )}
        {fromOnline && (
          <Button
            variant="outline"
            size="sm"
            className="w-full"
            data-zuno="lyrics-wrong-button"
            disabled={remove.isPending}
            onClick={() => {
              setOpen(false);
              remove.mutate(trackId, { onSettled: onRemoved });
            }}
          >
            {t("wrong_lyrics")}
          </Button>
        )}
      </PopoverContent>
    </Popover>
  );
}

export function LyricsToolbar({ lyrics, trackId, onlineAllowed }: { lyrics: CurrentLyrics; trackId: number; onlineAllowed: boolean }) {
  const t = useTranslator("components.lyrics");
  const tk = useTranslator("components.karaoke");
  const te = useTranslator("components.lyrics_editor");
  const toolbar = useRef<HTMLDivElement>(null);
  const change = useChangeLyricsSettings();
  const { fontSize, alignment } = lyrics.preferences;
  return (
    <div
      ref={toolbar}
      data-zuno="lyrics-toolbar"
      role="toolbar"
      aria-label={t("lyrics_region")}
      tabIndex={-1}
      className="flex items-center gap-1 border-b border-border px-2 py-1 outline-none"
    >
      <ToolButton label={te("edit")} zuno="lyrics-edit-button" onClick={() => LyricsEditorStore.getState().openFor(trackId)}>
        <PencilLine className="size-4" aria-hidden />
      </ToolButton>
      {(onlineAllowed || lyrics.source === "online") && (
        <OnlinePopover lyrics={lyrics} trackId={trackId} allowed={onlineAllowed} onRemoved={() => toolbar.current?.focus()} />
      )}
      <ToolButton label={tk("title")} zuno="lyrics-fullscreen-button" keyShortcuts="Control+Shift+L" onClick={() => KaraokeStore.getState().show()}>
        <Maximize2 className="size-4" aria-hidden />
      </ToolButton>
      {lyrics.synced && <TimingPopover lyrics={lyrics} trackId={trackId} />}
      <span className="flex-1" />
      <ToolButton label={t("smaller_text")} disabled={fontSize === fontSizes[0]} onClick={() => change({ fontSize: steppedFontSize(fontSize, -1) })}>
        <AArrowDown className="size-4" aria-hidden />
      </ToolButton>
      <ToolButton label={t("larger_text")} disabled={fontSize === fontSizes.at(-1)} onClick={() => change({ fontSize: steppedFontSize(fontSize, 1) })}>
        <AArrowUp className="size-4" aria-hidden />
      </ToolButton>
      <ToolButton
        label={alignment === "left" ? t("align_center") : t("align_left")}
        onClick={() => change({ alignment: alignment === "left" ? "center" : "left" })}
      >
        {alignment === "left" ? <AlignCenter className="size-4" aria-hidden /> : <AlignLeft className="size-4" aria-hidden />}
      </ToolButton>
    </div>
  );
}
