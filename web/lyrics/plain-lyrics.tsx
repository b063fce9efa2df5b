// Plain lyrics: one paragraph per line, a small gap for a blank line, nothing lit or pressable.
import { useTranslator } from "../i18n/translate";
import type { LyricsLine } from "../ipc/generated/wire-types";
import { cn } from "../ui/cn";
import { lineAlignment, lineTextSize } from "./lyric-line-style";
import { LyricsList } from "./lyrics-list";
import type { CurrentLyrics } from "./lyrics-queries";

export function PlainLyrics({ lines, preferences, className }: { lines: readonly LyricsLine[]; preferences: CurrentLyrics["preferences"]; className?: string }) {
  const t = useTranslator("components.lyrics");
  return (
    <LyricsList
      count={lines.length}
      fontSize={preferences.fontSize}
      label={t("lyrics_region")}
      className={cn("py-4", className)}
      renderRow={(index) => {
        const text = lines[index]!.text;
        if (text.trim() === "") return <div aria-hidden="true" className="h-3" />;
        return (
          <p data-zuno="lyrics-line" className={cn("px-4 py-1 text-foreground", lineTextSize[preferences.fontSize], lineAlignment[preferences.alignment])}>
            {text}
          </p>
        );
      }}
    />
  );
}
