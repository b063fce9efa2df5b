// The period's four top lists (songs, artists, albums, genres): rank, cover, title (a link for
// artists, albums and genres), subtitle, plays and a bar scaled to the list's most plays. A song's
// play button plays that song alone.
import { Link } from "@tanstack/react-router";
import { Play } from "lucide-react";
import { memo, type ReactNode } from "react";

import { useTranslator } from "../../i18n/translate";
import { playerStore } from "../../ipc/player-store";
import { Cover } from "../../ui/cover";
import { IconButton } from "../../ui/icon-button";
import { topBarWidth } from "./time-machine-charts";
import type { TimeMachineReportDto } from "../../ipc/generated/wire-types";

interface TopRow {
  key: string | number;
  title: ReactNode;
  subtitle?: string;
  cover?: { hash: string | null; name: string };
  plays: number;
  action?: ReactNode;
}

const linkClass = "truncate font-medium hover:underline focus-visible:underline";

function TopList({ zuno, title, rows }: { zuno: string; title: string; rows: TopRow[] }) {
  const t = useTranslator("screens.time_machine");
  const most = rows.reduce((highest, row) => Math.max(highest, row.plays), 0);
  return (
    <section data-zuno={zuno} aria-label={title} className="flex flex-col gap-2 rounded-lg border border-border bg-card p-4 text-card-foreground">
      <h2 data-zuno-part="title" className="font-display text-lg font-semibold">
        {title}
      </h2>
      {rows.length === 0 ? (
        <p className="text-sm text-muted-foreground">{t("top.none")}</p>
      ) : (
        <ol data-zuno-part="list" className="flex flex-col gap-2">
          {rows.map((row, index) => (
            <li key={row.key} data-zuno-part="item" className="flex items-center gap-3">
              <span className="w-6 shrink-0 text-right text-sm tabular-nums text-muted-foreground">{index + 1}</span>
              {row.cover && <Cover hash={row.cover.hash} name={row.cover.name} size="sm" />}
              <div className="flex min-w-0 flex-1 flex-col gap-1">
                <div className="flex min-w-0 items-baseline gap-2">
                  <span className="min-w-0 truncate">{row.title}</span>
                  <span className="ml-auto shrink-0 text-xs tabular-nums text-muted-foreground">{t("plays", { count: row.plays })}</span>
                </div>
                {row.subtitle !== undefined && <span className="truncate text-xs text-muted-foreground">{row.subtitle}</span>}
                <div aria-hidden="true" data-zuno-part="bar" className="h-1 rounded-full bg-muted">
                  <div className="h-full rounded-full bg-primary" style={{ width: `${topBarWidth(row.plays, most)}%` }} />
                </div>
              </div>
              {row.action}
            </li>
          ))}
        </ol>
      )}
    </section>
  );
}

export const TopLists = memo(function TopLists({ report }: { report: TimeMachineReportDto }) {
  const t = useTranslator("screens.time_machine");
  const tracksTitle = t("top.tracks");
  const play = (trackId: number) => void playerStore.getState().playPlaylist([trackId], 0, { kind: "tracks", id: null, label: tracksTitle });
  return (
    <div className="grid gap-4 lg:grid-cols-2">
      <TopList
        zuno="time-machine-top-tracks"
        title={tracksTitle}
        rows={report.topTracks.map(({ track, plays }) => ({
          key: track.id,
          title: <span className="font-medium">{track.title}</span>,
          subtitle: track.artist,
          cover: { hash: track.coverHash, name: track.album },
          plays,
          action: (
            <IconButton size="sm" label={t("top.play", { title: track.title })} onClick={() => play(track.id)}>
              <Play className="size-4" aria-hidden />
            </IconButton>
          ),
        }))}
      />
      <TopList
        zuno="time-machine-top-artists"
        title={t("top.artists")}
        rows={report.topArtists.map((artist) => ({
          key: artist.artistId,
          title: (
            <Link to={"/artists/$artistId" as never} params={{ artistId: String(artist.artistId) } as never} className={linkClass}>
              {artist.name}
            </Link>
          ),
          plays: artist.plays,
        }))}
      />
      <TopList
        zuno="time-machine-top-albums"
        title={t("top.albums")}
        rows={report.topAlbums.map((album) => ({
          key: album.albumId,
          title: (
            <Link to={"/albums/$albumId" as never} params={{ albumId: String(album.albumId) } as never} className={linkClass}>
              {album.title}
            </Link>
          ),
          subtitle: album.albumArtist,
          cover: { hash: album.coverHash, name: album.title },
          plays: album.plays,
        }))}
      />
      <TopList
        zuno="time-machine-top-genres"
        title={t("top.genres")}
        rows={report.topGenres.map((genre) => ({
          key: genre.genreId,
          title: (
            <Link to="/genres/$genre" params={{ genre: genre.name }} search={{ tab: "albums" }} className={linkClass}>
              {genre.name}
            </Link>
          ),
          plays: genre.plays,
        }))}
      />
    </div>
  );
});
