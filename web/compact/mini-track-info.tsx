// The title and the artist of the playing track, or "Nothing playing" and "Unknown artist",
// with the current lyric line under them when asked for.
import { useTranslator } from "../i18n/translate";
import { CurrentLyricLine } from "../lyrics/current-lyric-line";
import { cn } from "../ui/cn";

export interface MiniTrackInfoProps {
  title: string | null | undefined;
  artist: string | null | undefined;
  showLyric?: boolean;
  className?: string;
}

export function MiniTrackInfo({ title, artist, showLyric = false, className }: MiniTrackInfoProps) {
  const t = useTranslator("components.mini_player_view");
  return (
    <div data-zuno="mini-track-info" className={cn("min-w-0", className)}>
      <div className="truncate text-sm font-medium">
        {title || t("no_track")}
      </div>
      <div className="truncate text-xs text-muted-foreground">
        {artist || t("unknown_artist")}
      </div>
      {showLyric && <CurrentLyricLine className="text-xs" />}
    </div>
  );
}
