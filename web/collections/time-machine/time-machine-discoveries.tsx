// The songs first heard in the period, the latest first, with how many there were in all.
import { memo } from "react";

import { formatDate } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { Cover } from "../../ui/cover";
import type { TimeMachineReportDto } from "../../ipc/generated/wire-types";

export const Discoveries = memo(function Discoveries({ report }: { report: TimeMachineReportDto }) {
  const t = useTranslator("screens.time_machine.discoveries");
  const listed = report.discoveries.length;
  return (
    <section data-zuno="time-machine-discoveries" aria-label={t("title")} className="flex flex-col gap-2 rounded-lg border border-border bg-card p-4 text-card-foreground">
      <h2 data-zuno-part="title" className="font-display text-lg font-semibold">
        {t("title")}
      </h2>
      {report.discovered > 0 && (
        <p data-zuno-part="description" className="text-sm text-muted-foreground">
          {t("summary", { count: report.discovered })}
        </p>
      )}
      {listed === 0 ? (
        <p className="text-sm text-muted-foreground">{t("none")}</p>
      ) : (
        <ul data-zuno-part="list" className="grid gap-2 sm:grid-cols-2">
          {report.discoveries.map(({ track, firstPlayedAt }) => (
            <li key={track.id} data-zuno-part="item" className="flex min-w-0 items-center gap-3">
              <Cover hash={track.coverHash} name={track.album} size="sm" />
              <div className="flex min-w-0 flex-col">
                <span className="truncate font-medium">{track.title}</span>
                <span className="truncate text-xs text-muted-foreground">{track.artist}</span>
                <span className="text-xs text-muted-foreground">{t("first_played", { date: formatDate(firstPlayedAt, "medium") })}</span>
              </div>
            </li>
          ))}
        </ul>
      )}
      {report.discovered > listed && <p className="text-xs text-muted-foreground">{t("more", { count: listed })}</p>}
    </section>
  );
});
