// The totals of the period as cards; the current streak only while the period runs into today.
import { memo } from "react";

import { formatLongDuration, formatNumber } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import type { TimeMachineReportDto } from "../../ipc/generated/wire-types";

export const SummaryCards = memo(function SummaryCards({ report, showCurrentStreak }: { report: TimeMachineReportDto; showCurrentStreak: boolean }) {
  const t = useTranslator("screens.time_machine");
  const cards: [string, string][] = [
    ["listened", formatLongDuration(report.listenMs)],
    ["plays", formatNumber(report.plays)],
    ["tracks", formatNumber(report.uniqueTracks)],
    ["artists", formatNumber(report.uniqueArtists)],
    ["albums", formatNumber(report.uniqueAlbums)],
    ["active_days", formatNumber(report.activeDays)],
    ["longest_streak", t("days", { count: report.longestStreak })],
  ];
  if (showCurrentStreak && report.currentStreak > 0) cards.push(["current_streak", t("days", { count: report.currentStreak })]);
  return (
    <section data-zuno="time-machine-summary" aria-label={t("summary_label")} className="grid grid-cols-2 gap-3 sm:grid-cols-4">
      {cards.map(([card, value]) => (
        <div key={card} data-zuno-part="card" data-card={card} className="flex flex-col gap-1 rounded-lg border border-border bg-card p-3 text-card-foreground">
          <span className="text-xs text-muted-foreground">{t(`card.${card}`)}</span>
          <span className="font-display text-2xl font-semibold tabular-nums">{value}</span>
        </div>
      ))}
    </section>
  );
});
