// What a lyrics view shows for a track without lyrics: "No lyrics found" with where lyrics come
// from (or, while an automatic lookup runs, that one is under way), and in the panel adding
// lyrics in the editor, the import, and (while online lyrics are allowed) the online search.
import { MicOff } from "lucide-react";

import { useTranslator } from "../i18n/translate";
import { Button } from "../ui/button";
import { EmptyState } from "../ui/empty-state";
import { useImportLyrics } from "./lyrics-actions";
import { useOnlineLookupRunning, useOnlineLyricsAllowed } from "./lyrics-queries";
import { LyricsEditorStore, OnlineLyricsStore } from "./lyrics-stores";

export function NoLyricsState({ trackId, withActions }: { trackId: number; withActions: boolean }) {
  const t = useTranslator("components.no_lyrics_found");
  const looking = useOnlineLookupRunning(trackId);
  const importFile = useImportLyrics();
  const onlineAllowed = useOnlineLyricsAllowed();
  const description = looking ? t("looking_up") : t("hint");
  return (
    <div className="flex flex-1 flex-col items-center justify-center">
      <EmptyState
        icon={<MicOff className="size-6" aria-hidden />}
        title={t("no_lyrics_found")}
        description={description}
        action={
          withActions ? (
            <div className="flex flex-wrap justify-center gap-2">
              <Button size="sm" onClick={() => LyricsEditorStore.getState().openFor(trackId)}>
                {t("add")}
              </Button>
              <Button variant="outline" size="sm" disabled={importFile.isPending} isLoading={importFile.isPending} onClick={() => importFile.mutate(trackId)}>
                {t("import")}
              </Button>
              {onlineAllowed && (
                <Button variant="outline" size="sm" data-zuno="lyrics-search-online" onClick={() => OnlineLyricsStore.getState().openFor(trackId)}>
                  {t("search_online")}
                </Button>
              )}
            </div>
          ) : undefined
        }
      />
      <span role="status" className="sr-only">
        {looking ? t("looking_up") : ""}
      </span>
    </div>
  );
}
