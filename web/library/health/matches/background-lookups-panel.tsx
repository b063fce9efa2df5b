// The background lookups: what the worker is doing, each feature's counts, and the toggle that
// pauses or resumes it. The toggle's label follows the `online.background` setting (not the
// phase); it waits for both the settings and the status, and is off while online access or every
// feature is off.
import { useQuery } from "@tanstack/react-query";
import { Pause, Play } from "lucide-react";
import { useId } from "react";

import { formatNumber } from "../../../i18n/formatters";
import { useTranslator } from "../../../i18n/translate";
import { useSettings } from "../../../ipc/settings-query";
import { Button } from "../../../ui/button";
import { Skeleton } from "../../../ui/skeleton";
import { useBackgroundToggle } from "./match-actions";
import { enrichStatusOptions } from "./match-queries";
import { enrichLine, featureKey } from "./match-rules";
import { StatusFailed } from "./status-failed";
import type { EnrichStatusDto } from "../../../ipc/generated/wire-types";

const prefix = "screens.library_health.matches.enrich";

function StateLine({ status }: { status: EnrichStatusDto }) {
  const t = useTranslator(prefix);
  const line = enrichLine(status);
  const text = line.feature === null ? t(`state.${line.key}`) : t(`state.${line.key}`, { feature: t(`features.${featureKey[line.feature]}`) });
  return (
    <p data-zuno-part="enrich-state" data-state={status.phase} aria-live={line.announced ? "polite" : "off"} className="text-sm">
      {text}
    </p>
  );
}

function Features({ status }: { status: EnrichStatusDto }) {
  const t = useTranslator(prefix);
  return (
    <ul data-zuno-part="enrich-features" className="flex flex-col gap-1 text-sm">
      {status.features.map(({ feature, allowed, left, tried }) => {
        const current = status.current === feature;
        return (
          <li key={feature} data-feature={feature} data-current={current || undefined} aria-current={current || undefined} className="flex flex-wrap gap-x-2">
            <span className={current ? "font-medium" : undefined}>{t(`features.${featureKey[feature]}`)}</span>
            <span className="text-muted-foreground">
              {allowed ? `${t("counts_left", { count: left, left: formatNumber(left) })} · ${t("counts_tried", { count: tried, tried: formatNumber(tried) })}` : t("feature_off")}
            </span>
          </li>
        );
      })}
    </ul>
  );
}

export function BackgroundLookupsPanel() {
  const t = useTranslator(prefix);
  const noteId = useId();
  const status = useQuery(enrichStatusOptions());
  const settings = useSettings();
  const toggle = useBackgroundToggle();
  const background = settings.data?.online.background === true;
  const off = status.data?.phase === "off";
  const disabled = settings.data === undefined || status.data === undefined || toggle.busy || off;
  return (
    <section data-zuno-part="enrich" aria-labelledby={`${noteId}-title`} className="flex max-w-[48rem] flex-col gap-2 rounded-md border border-border p-3">
      <h3 id={`${noteId}-title`} className="text-sm font-semibold">
        {t("title")}
      </h3>
      {status.isError ? (
        <StatusFailed message={t("status_failed")} retryLabel={t("retry")} onRetry={() => void status.refetch()} busy={status.isFetching} />
      ) : status.data === undefined ? (
        <div className="flex flex-col gap-1.5">
          {Array.from({ length: 4 }, (_, i) => (
            <Skeleton key={i} height={14} width={240} />
          ))}
        </div>
      ) : (
        <>
          <StateLine status={status.data} />
          <Features status={status.data} />
        </>
      )}
      <div className="flex flex-wrap items-center gap-2">
        <Button
          variant="outline"
          size="sm"
          data-zuno-part="enrich-toggle"
          disabled={disabled}
          aria-describedby={off ? noteId : undefined}
          onClick={() => (background ? toggle.pause() : toggle.resume())}
        >
          {background ? <Pause className="size-4" aria-hidden /> : <Play className="size-4" aria-hidden />}
          {background ? t("pause") : t("resume")}
        </Button>
        {off && (
          <p id={noteId} className="text-xs text-muted-foreground">
            {t("needs_online")}
          </p>
        )}
      </div>
      <p className="text-xs text-muted-foreground">{t("hint")}</p>
    </section>
  );
}
