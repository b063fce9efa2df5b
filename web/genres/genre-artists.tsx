// A genre's Artists tab: one read of the 100 artists with the most songs in the genre, as rows
// with a round picture, the song count in the genre and a play button; a note follows when the
// genre has more artists than were read. Playing an artist reads its songs by name and queues
// them with the artist as the source.
import { useQuery } from "@tanstack/react-query";
import { Play, UserRound } from "lucide-react";
import { useCallback } from "react";

import { useTranslator } from "../i18n/translate";
import { QueryBoundary } from "../ipc/query-boundary";
import { queryKeys } from "../ipc/query-keys";
import { catalogApi } from "../library/catalog-api";
import { playArtistByName } from "../library/play-tiles";
import { Cover } from "../ui/cover";
import { EmptyState } from "../ui/empty-state";
import { IconButton } from "../ui/icon-button";
import { Skeleton } from "../ui/skeleton";
import { cappedArtistCount } from "./genre-rules";
import type { ArtistPageDto, ArtistRowDto } from "../ipc/generated/wire-types";

export const genreArtistLimit = 100;

export const genreArtistsOptions = (genre: string) => ({
  queryKey: queryKeys.genres.artists(genre),
  queryFn: (): Promise<ArtistPageDto> =>
    catalogApi.artistsPage({ text: null, sort: "tracks", dir: "desc", offset: 0, limit: genreArtistLimit, liked: false, genre }),
});

/** Plays everything by the row's artist, looked up by name; a failed read is presented here. */
export function usePlayGenreArtist(): (row: ArtistRowDto) => Promise<void> {
  return useCallback((row: ArtistRowDto) => playArtistByName(row, "screens.genres.failed_play"), []);
}

function ArtistsSkeleton() {
  return (
    <div aria-hidden="true" className="flex flex-col gap-3 py-3">
      {Array.from({ length: 6 }, (_, row) => (
        <div key={row} className="flex items-center gap-3">
          <Skeleton className="size-12 rounded-full" />
          <Skeleton height={12} className="w-48" />
        </div>
      ))}
    </div>
  );
}

export function GenreArtists({ genre }: { genre: string }) {
  const t = useTranslator("screens.genres");
  const artists = useQuery(genreArtistsOptions(genre));
  const play = usePlayGenreArtist();
  if (artists.isPending) return <ArtistsSkeleton />;
  if (artists.isError) return <QueryBoundary isError error={artists.error} onRetry={() => void artists.refetch()} isRetrying={artists.isFetching} />;
  const { rows, total } = artists.data;
  if (rows.length === 0) return <EmptyState icon={<UserRound className="size-5" aria-hidden />} title={t("artists_empty_title")} description={t("artists_empty_hint")} />;
  const capped = cappedArtistCount(total, rows.length);
  return (
    <div data-zuno-part="artists" data-scroll-restoration-id="genre-artists" className="h-full overflow-y-auto">
      <ul aria-label={t("artists_list_label", { genre })} className="flex flex-col">
        {rows.map((row) => {
          const name = row.artist || t("unknown_artist");
          return (
            <li key={row.artistId} data-zuno="genre-artist-row" className="flex items-center gap-3 rounded-md px-2 py-2 hover:bg-accent/50">
              <Cover hash={row.coverHash || null} name={row.artist} size="md" shape="round" className="size-12" />
              <div className="flex min-w-0 flex-1 flex-col">
                <span data-zuno-part="title" className="truncate text-sm font-medium">
                  {name}
                </span>
                <span data-zuno-part="subtitle" className="truncate text-xs text-muted-foreground">
                  {t("artist_tracks", { count: row.trackCount })}
                </span>
              </div>
              {row.artist !== "" && (
                <IconButton label={t("play_artist", { name: row.artist })} onClick={() => void play(row)}>
                  <Play className="size-4" aria-hidden />
                </IconButton>
              )}
            </li>
          );
        })}
      </ul>
      {capped !== null && (
        <p className="px-2 py-3 text-sm text-muted-foreground">
          {t("artists_capped", { count: capped })}
        </p>
      )}
    </div>
  );
}
