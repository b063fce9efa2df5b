// The listening clock: plays by weekday and hour as one labelled image of 7 × 24 cells (one stop
// for the keyboard, not 168), its legend, the busiest times, or the same counts as a table.
import { memo, useState } from "react";

import { formatNumber } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { currentLanguage } from "../../i18n/translator";
import { cn } from "../../ui/cn";
import { ChartToggle } from "./chart-toggle";
import { busiestTimes, heatLevel, hourName, weekdayName, type HeatLevel } from "./time-machine-charts";

const weekdays = [0, 1, 2, 3, 4, 5, 6];
const hours = Array.from({ length: 24 }, (_, hour) => hour);
const levels: HeatLevel[] = [0, 1, 2, 3, 4];

const levelClass: Record<HeatLevel, string> = {
  0: "bg-muted ring-1 ring-inset ring-border",
  1: "bg-primary/25",
  2: "bg-primary/50",
  3: "bg-primary/75",
  4: "bg-primary",
};

function ClockGrid({ heatmap, label }: { heatmap: readonly number[]; label: string }) {
  const t = useTranslator("screens.time_machine");
  const language = currentLanguage();
  const peak = heatmap.reduce((most, plays) => Math.max(most, plays), 0);
  return (
    <div role="img" aria-label={label} data-zuno-part="grid" className="grid grid-cols-[auto_repeat(24,minmax(0,1fr))] gap-0.5 text-xs text-muted-foreground">
      <span />
      {[0, 6, 12, 18].map((hour) => (
        <span key={hour} className="col-span-6">
          {hourName(hour, "short", language)}
        </span>
      ))}
      {weekdays.map((weekday) => {
        const longDay = weekdayName(weekday, "long", language);
        return [
          <span key={`day-${weekday}`} className="pr-2">
            {weekdayName(weekday, "short", language)}
          </span>,
          ...hours.map((hour) => {
            const plays = heatmap[weekday * 24 + hour] ?? 0;
            const level = heatLevel(plays, peak);
            return (
              <span
                key={`${weekday}-${hour}`}
                data-zuno-part="cell"
                data-weekday={weekday}
                data-hour={hour}
                data-level={level}
                title={t("clock.cell", { weekday: longDay, hour: hourName(hour, "long", language), plays: t("plays", { count: plays }) })}
                className={cn("aspect-square rounded-sm", levelClass[level])}
              />
            );
          }),
        ];
      })}
    </div>
  );
}

function ClockTable({ heatmap }: { heatmap: readonly number[] }) {
  const t = useTranslator("screens.time_machine.clock");
  const language = currentLanguage();
  return (
    <div className="overflow-auto rounded-md border border-border">
      <table aria-label={t("table_label")} className="text-xs tabular-nums">
        <thead>
          <tr>
            <td />
            {hours.map((hour) => (
              <th key={hour} scope="col" className="px-1 py-1 font-medium text-muted-foreground">
                {hourName(hour, "short", language)}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {weekdays.map((weekday) => (
            <tr key={weekday} className="border-t border-border">
              <th scope="row" className="px-2 py-1 text-left font-normal">
                {weekdayName(weekday, "long", language)}
              </th>
              {hours.map((hour) => {
                const plays = heatmap[weekday * 24 + hour] ?? 0;
                return (
                  <td key={hour} className={cn("px-1 py-1 text-right", plays === 0 && "text-muted-foreground")}>
                    {formatNumber(plays)}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export const ClockSection = memo(function ClockSection({ heatmap }: { heatmap: readonly number[] }) {
  const t = useTranslator("screens.time_machine");
  const [asTable, setAsTable] = useState(false);
  const language = currentLanguage();
  const busiest = busiestTimes(heatmap);
  const top = busiest[0];
  const label = top
    ? t("clock.label", { weekday: weekdayName(top.weekday, "long", language), hour: hourName(top.hour, "long", language) })
    : t("clock.label_empty");
  return (
    <section data-zuno="time-machine-clock" aria-label={t("clock.title")} className="flex flex-col gap-3 rounded-lg border border-border bg-card p-4 text-card-foreground">
      <div data-zuno-part="header" className="flex items-start justify-between gap-2">
        <div>
          <h2 data-zuno-part="title" className="font-display text-lg font-semibold">
            {t("clock.title")}
          </h2>
          <p data-zuno-part="description" className="text-sm text-muted-foreground">
            {t("clock.description")}
          </p>
        </div>
        <ChartToggle asTable={asTable} onToggle={() => setAsTable((value) => !value)} />
      </div>
      {asTable ? (
        <ClockTable heatmap={heatmap} />
      ) : (
        <>
          <ClockGrid heatmap={heatmap} label={label} />
          <div aria-hidden="true" data-zuno-part="legend" className="flex items-center justify-end gap-1 text-xs text-muted-foreground">
            <span>{t("clock.less")}</span>
            {levels.map((level) => (
              <span key={level} data-level={level} className={cn("size-3 rounded-sm", levelClass[level])} />
            ))}
            <span>{t("clock.more")}</span>
          </div>
        </>
      )}
      {busiest.length > 0 && (
        <div data-zuno-part="busiest" className="flex flex-col gap-1">
          <h3 className="text-sm font-medium">{t("clock.busiest")}</h3>
          <ol className="flex flex-col gap-0.5 text-sm">
            {busiest.map((cell) => (
              <li key={`${cell.weekday}-${cell.hour}`}>
                {t("clock.busiest_item", { weekday: weekdayName(cell.weekday, "long", language), hour: hourName(cell.hour, "long", language) })}
                <span className="text-muted-foreground"> · {t("plays", { count: cell.plays })}</span>
              </li>
            ))}
          </ol>
        </div>
      )}
    </section>
  );
});
