// One genre as a card: a link to its page (Albums tab) holding the artwork (one cover, or a 2 × 2
// mosaic of the genre's covers) and its name with the song count and total time.
import { useRouter } from "@tanstack/react-router";
import { memo, type MouseEvent } from "react";

import { formatLongDuration } from "../i18n/formatters";
import type { Translate } from "../i18n/translate";
import { Cover } from "../ui/cover";
import { genreArtwork } from "./genre-rules";
import type { GenreRowDto } from "../ipc/generated/wire-types";

export const GenreCard = memo(function GenreCard({ row, t, width }: { row: GenreRowDto; t: Translate; width: number }) {
  const router = useRouter();
  const target = { to: "/genres/$genre", params: { genre: row.genre }, search: { tab: "albums" } } as const;
  const href = router.buildLocation(target as never).href;
  const follow = (event: MouseEvent<HTMLAnchorElement>) => {
    if (event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
    event.preventDefault();
    void router.navigate(target as never);
  };
  const artwork = genreArtwork(row.coverHashes);
  const subtitle = t("card_subtitle", { count: row.trackCount, duration: formatLongDuration(row.durationMs) });
  return (
    <a
      href={href}
      onClick={follow}
      data-zuno="genre-card"
      className="flex h-full flex-col gap-2 rounded-md p-1 hover:bg-accent/50 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-ring"
    >
      {artwork.kind === "cover" ? (
        <Cover hash={artwork.hash} name={row.genre} size="fill" pixels={256} fillWidth={width} />
      ) : (
        <div data-zuno="genre-mosaic" className="grid aspect-square w-full grid-cols-2 overflow-hidden rounded-md">
          {artwork.hashes.map((hash, index) => (
            <Cover key={index} hash={hash} name={row.genre} size="fill" pixels={100} fillWidth={width / 2} className="rounded-none" />
          ))}
        </div>
      )}
      <span className="flex h-10 min-w-0 flex-col">
        <span data-zuno-part="title" title={row.genre} className="truncate text-sm font-medium">
          {row.genre}
        </span>
        <span data-zuno-part="subtitle" className="truncate text-xs text-muted-foreground">
          {subtitle}
        </span>
      </span>
    </a>
  );
});
