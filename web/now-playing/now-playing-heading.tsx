// What every layout shows under its picture: the title, artist and album on a translucent plate,
// the format badges and the next-up badge.
import { useQuery } from "@tanstack/react-query";
import { ListMusic } from "lucide-react";
import { useStore } from "zustand";

import { useTranslator } from "../i18n/translate";
import { currentLanguage } from "../i18n/translator";
import { playerStore } from "../ipc/player-store";
import { trackDetailsOptions } from "../library/track-details-query";
import { useTrackRow } from "../library/track-queries";
import { cn } from "../ui/cn";
import type { TrackRowDto } from "../ipc/generated/wire-types";
import { formatChips } from "./format-chips";

const badge = "inline-flex h-6 items-center gap-1 rounded-full border border-white/15 bg-black/25 px-2.5 text-xs font-medium backdrop-blur-sm";

export function NowPlayingHeading({ track, align = "center" }: { track: TrackRowDto; align?: "center" | "start" }) {
  const t = useTranslator();
  return (
    <div
      data-zuno-part="heading"
      className={cn("flex max-w-full flex-col gap-1 rounded-xl bg-background/30 px-4 py-3 backdrop-blur-md", align === "center" ? "items-center text-center" : "items-start text-start")}
    >
      <h2 data-zuno-part="title" className="max-w-full truncate text-2xl font-semibold">
        {track.title || t("components.track_info_panel.unknown_title")}
      </h2>
      {track.artist && (
        <p data-zuno-part="artist" className="max-w-full truncate text-base text-foreground/85">
          {track.artist}
        </p>
      )}
      {track.album && (
        <p data-zuno-part="album" className="max-w-full truncate text-sm text-muted-foreground">
          {track.album}
        </p>
      )}
    </div>
  );
}

function NextUpChip() {
  const t = useTranslator("components.now_playing");
  const tc = useTranslator();
  const nextId = useStore(playerStore, (state) => state.entries[state.currentIndex + 1]?.trackId ?? null);
  const { row, isPlaceholder } = useTrackRow(nextId);
  if (!row || isPlaceholder) return null;
  return (
    <span data-zuno-part="next-up" className={badge}>
      <ListMusic size={12} aria-hidden="true" />
      {t("next_up", { title: row.title || tc("components.track_info_panel.unknown_title"), artist: row.artist })}
    </span>
  );
}

export function NowPlayingChips({ track, align = "center" }: { track: TrackRowDto; align?: "center" | "start" }) {
  const t = useTranslator("components.now_playing");
  const details = useQuery(trackDetailsOptions(track.id));
  // A placeholder answer belongs to the previous track: its format is not this one's.
  const technical = details.data && !details.isPlaceholderData && details.data.id === track.id ? details.data.technical : null;
  const chips = formatChips(technical, track, t, currentLanguage());
  return (
    <div data-zuno-part="chips" className={cn("flex flex-wrap gap-1.5", align === "center" ? "justify-center" : "justify-start")}>
      {chips.map((chip, index) => (
        <span key={`${chip.part}-${index}`} data-zuno-part={chip.part} className={badge}>
          {chip.text}
        </span>
      ))}
      <NextUpChip />
    </div>
  );
}
