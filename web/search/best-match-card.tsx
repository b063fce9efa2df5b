// The All tab's best match: a larger card with the cover (round for an artist), "Best match",
// the title, a subtitle, the kind as a badge, and a Play button named after the match.
import { Play } from "lucide-react";
import { useId } from "react";

import type { Translate } from "../i18n/translate";
import { Button } from "../ui/button";
import { Cover } from "../ui/cover";
import type { PlaylistDto } from "../ipc/generated/wire-types";
import type { BestMatch } from "./best-match";
import { albumTexts, trackTexts, type SearchRowTexts } from "./search-row";

type SearchBestMatch = BestMatch<PlaylistDto>;

function matchTexts(match: SearchBestMatch, t: Translate): SearchRowTexts {
  switch (match.kind) {
    case "track":
      return trackTexts(match.track, t);
    case "album":
      return albumTexts(match.album, t);
    case "artist":
      return {
        title: match.artist.artist || t("unknown_artist"),
        subtitle: t("tracks_count", { count: match.artist.trackCount }),
        coverHash: match.artist.coverHash,
        coverName: match.artist.artist,
      };
    case "playlist":
      return {
        title: match.playlist.name,
        subtitle: t("tracks_count", { count: match.playlist.trackCount }),
        coverHash: match.playlist.coverHashes[0] ?? "",
        coverName: match.playlist.name,
      };
  }
}

export function BestMatchCard({ match, onPlay, t }: { match: SearchBestMatch; onPlay: () => void; t: Translate }) {
  const texts = matchTexts(match, t);
  // The album's subtitle on the card is its artist alone.
  const subtitle = match.kind === "album" ? match.album.artist || t("unknown_artist") : texts.subtitle;
  const labelId = useId();
  return (
    <section data-zuno="best-match" data-zuno-kind={match.kind} aria-labelledby={labelId} className="flex max-w-xl items-center gap-4 rounded-lg bg-muted/40 p-4">
      <Cover hash={texts.coverHash || null} name={texts.coverName} size="lg" shape={match.kind === "artist" ? "round" : "square"} className="size-28" />
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <span id={labelId} data-zuno-part="label" className="text-xs font-medium uppercase tracking-wide text-muted-foreground">
          {t("best_match")}
        </span>
        <span data-zuno-part="title" className="truncate font-display text-2xl font-semibold">
          {texts.title}
        </span>
        {subtitle !== "" && (
          <span data-zuno-part="subtitle" className="truncate text-sm text-muted-foreground">
            {subtitle}
          </span>
        )}
        <div className="mt-2 flex items-center gap-3">
          <span data-zuno-part="badge" className="rounded-full bg-muted px-2 py-0.5 text-xs font-medium">
            {t(`kind.${match.kind}`)}
          </span>
          <Button data-zuno-part="play" size="sm" aria-label={t("play_named", { name: texts.title })} onClick={onPlay} icon={<Play className="size-4" aria-hidden />}>
            {t("play")}
          </Button>
        </div>
      </div>
    </section>
  );
}
