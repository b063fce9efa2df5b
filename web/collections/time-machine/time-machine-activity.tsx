// Plays per day (up to 62 days) or per month: bars in one chart image, or the same values as a
// table. Under the chart the first bar's date, the peak and the last bar's date.
import { memo, useState } from "react";

import { formatDate, formatLongDuration } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { currentLanguage } from "../../i18n/translator";
import { cn } from "../../ui/cn";
import { ChartToggle } from "./chart-toggle";
import { activityBars, type Activity, type ActivityBar } from "./time-machine-charts";
import { localDateOfDay } from "./time-machine-range";
import type { TimeMachineReportDto } from "../../ipc/generated/wire-types";

const monthFormats = new Map<string, Intl.DateTimeFormat>();

function barLabel(bar: ActivityBar, unit: Activity["unit"]): string {
  const date = localDateOfDay(bar.day);
  if (unit === "day") return formatDate(date, "medium");
  const language = currentLanguage();
  let format = monthFormats.get(language);
  if (!format) {
    format = new Intl.DateTimeFormat(language, { month: "short", year: "numeric" });
    monthFormats.set(language, format);
  }
  return format.format(date);
}

function ActivityTable({ activity }: { activity: Activity }) {
  const t = useTranslator("screens.time_machine");
  return (
    <div className="max-h-72 overflow-auto rounded-md border border-border">
      <table aria-label={t("activity.table_label")} className="w-full text-sm">
        <thead className="sticky top-0 bg-card text-left text-muted-foreground">
          <tr>
            <th scope="col" className="px-3 py-1.5 font-medium">
              {t("activity.date")}
            </th>
            <th scope="col" className="px-3 py-1.5 text-right font-medium">
              {t("activity.plays")}
            </th>
            <th scope="col" className="px-3 py-1.5 text-right font-medium">
              {t("activity.listened")}
            </th>
          </tr>
        </thead>
        <tbody>
          {activity.bars.map((bar) => (
            <tr key={bar.key} className="border-t border-border">
              <th scope="row" className="px-3 py-1 text-left font-normal">
                {barLabel(bar, activity.unit)}
              </th>
              <td className="px-3 py-1 text-right tabular-nums">{t("plays", { count: bar.plays })}</td>
              <td className="px-3 py-1 text-right tabular-nums">{formatLongDuration(bar.listenMs)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function ActivityChart({ activity, title }: { activity: Activity; title: string }) {
  const t = useTranslator("screens.time_machine");
  const peakText = t("plays", { count: activity.peak });
  const first = activity.bars[0];
  const last = activity.bars.length > 1 ? activity.bars.at(-1) : undefined;
  return (
    <div className="flex flex-col gap-1">
      <div role="img" aria-label={t("activity.chart_label", { title, plays: peakText })} data-zuno-part="bars" className="flex h-32 items-end gap-px">
        {activity.bars.map((bar) => (
          <div
            key={bar.key}
            data-zuno-part="bar"
            data-key={bar.key}
            title={t("activity.bar", { date: barLabel(bar, activity.unit), plays: t("plays", { count: bar.plays }), time: formatLongDuration(bar.listenMs) })}
            className="flex h-full min-w-px flex-1 items-end"
          >
            {bar.height > 0 && <div className="w-full rounded-t-sm bg-primary" style={{ height: `${bar.height}%` }} />}
          </div>
        ))}
      </div>
      <div aria-hidden="true" className="flex justify-between gap-2 text-xs text-muted-foreground">
        <span>{first ? barLabel(first, activity.unit) : ""}</span>
        <span>{t("activity.most", { plays: peakText })}</span>
        <span>{last ? barLabel(last, activity.unit) : ""}</span>
      </div>
    </div>
  );
}

// Drawn again only for another report or range, not when the screen only marks itself busy.
export const ActivitySection = memo(function ActivitySection({ days, fromMs, toMs }: { days: TimeMachineReportDto["days"]; fromMs: number | null; toMs: number | null }) {
  const t = useTranslator("screens.time_machine.activity");
  const [asTable, setAsTable] = useState(false);
  const activity = activityBars(days, fromMs, toMs);
  const title = activity.unit === "day" ? t("per_day") : t("per_month");
  return (
    <section data-zuno="time-machine-activity" aria-label={title} className="flex flex-col gap-2 rounded-lg border border-border bg-card p-4 text-card-foreground">
      <div data-zuno-part="header" className="flex items-center justify-between gap-2">
        <h2 data-zuno-part="title" className="font-display text-lg font-semibold">
          {title}
        </h2>
        <ChartToggle asTable={asTable} onToggle={() => setAsTable((value) => !value)} />
      </div>
      <div className={cn(activity.bars.length === 0 && "hidden")}>{asTable ? <ActivityTable activity={activity} /> : <ActivityChart activity={activity} title={title} />}</div>
    </section>
  );
});
