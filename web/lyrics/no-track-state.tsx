// A lyrics view with nothing playing: a faint microphone over "No track playing".
import { Mic } from "lucide-react";

import { useTranslator } from "../i18n/translate";

export function NoTrackState() {
  const t = useTranslator("components.empty_lyrics");
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-3 p-8 text-muted-foreground">
      <Mic className="size-10 opacity-30" aria-hidden />
      <p className="text-xs font-medium uppercase tracking-wider">{t("no_track_playing")}</p>
    </div>
  );
}
