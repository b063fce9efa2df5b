// "Library at a glance": the counts of the library separated by "·", and a link to its health.
import { Link } from "@tanstack/react-router";

import { useTranslator } from "../i18n/translate";
import { libraryHours } from "./home-rules";
import type { HomeStatsDto } from "../ipc/generated/wire-types";

export function HomeStats({ stats }: { stats: HomeStatsDto }) {
  const t = useTranslator("screens.home");
  const facts = [
    t("stats_tracks", { count: stats.trackCount }),
    t("stats_albums", { count: stats.albumCount }),
    t("stats_artists", { count: stats.artistCount }),
    t("stats_hours", { count: libraryHours(stats.durationMs) }),
    t("stats_folders", { count: stats.rootCount }),
  ];
  return (
    <section data-zuno="home-stats" aria-label={t("stats_heading")} className="flex flex-col gap-2">
      <h2 className="font-display text-xl font-semibold">{t("stats_heading")}</h2>
      <p data-zuno-part="stats" className="text-sm text-muted-foreground">
        {facts.join(" · ")}
      </p>
      <Link to={"/health" as never} search={{ tab: "missing" } as never} className="w-fit text-sm text-primary hover:underline">
        {t("health")}
      </Link>
    </section>
  );
}
