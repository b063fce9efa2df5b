// The one-line ticker of the compact players: the current track's active line (also its
// tooltip), "♪" for a blank line and a no-break space before the first; nothing unless the lyrics
// are synced or word-timed. Made anew for each track and source.
import { useMemo } from "react";

import { cn } from "../ui/cn";
import { lineTimes, tickerText } from "./lyric-times";
import { useCurrentLyrics, type CurrentLyrics } from "./lyrics-queries";
import { useActiveLyricLine } from "./use-active-lyric-line";

function Ticker({ lyrics, className }: { lyrics: CurrentLyrics; className?: string }) {
  const times = useMemo(() => lineTimes(lyrics.lines), [lyrics.lines]);
  const active = useActiveLyricLine(times, lyrics.offsetMs);
  const text = tickerText(lyrics.lines, active);
  return (
    <div data-zuno="lyric-ticker" title={text.trim()} className={cn("h-[1.375em] overflow-hidden truncate", className)}>
      <span key={active} className="animate-fade-in">
        {text}
      </span>
    </div>
  );
}

/** @public The compact players' ticker. */
export function CurrentLyricLine({ className }: { className?: string }) {
  const lyrics = useCurrentLyrics();
  if (!lyrics.synced) return null;
  return <Ticker key={lyrics.identity} lyrics={lyrics} className={className} />;
}
