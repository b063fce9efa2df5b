// The smart playlist editor's preview: 350 ms after the last edit the document goes to the core,
// which answers the first ten matches, how many there are and how long they play. The total stays
// dimmed from the edit until the answer for the document now shown in the editor is drawn; an
// older answer is kept on screen meanwhile, dimmed, never as the current one.
import { keepPreviousData, queryOptions, useQuery } from "@tanstack/react-query";
import { memo } from "react";

import { formatDuration, formatLongDuration } from "../i18n/formatters";
import { formatNumber } from "../i18n/format-number";
import { useTranslator } from "../i18n/translate";
import { errorText } from "../ipc/error-text";
import { useDebouncedValue } from "../shortcuts/page-hooks";
import { ErrorState } from "../ui/error-state";
import { Skeleton } from "../ui/skeleton";
import type { SmartPreviewDto, SmartRules } from "../ipc/generated/wire-types";
import { playlistApi, type PlaylistApi } from "./playlist-api";
import { playlistKeys } from "./playlist-queries";

export const previewDelayMs = 350;
export const previewRows = 10;
export const previewStaleMs = 10_000;

/** The preview of one document, keyed by its JSON text. */
export const smartPreviewOptions = (documentText: string, api: Pick<PlaylistApi, "smartPreview"> = playlistApi) =>
  queryOptions({
    queryKey: playlistKeys.smartPreview(documentText),
    queryFn: () => api.smartPreview(JSON.parse(documentText) as SmartRules, previewRows),
    staleTime: previewStaleMs,
    placeholderData: keepPreviousData,
  });

export interface SmartPreviewProps {
  /** The document as JSON text; null while it is invalid. */
  documentText: string | null;
  /** What is wrong with the document, shown instead of the preview. */
  problem: string | null;
}

export function SmartPreview({ documentText, problem }: SmartPreviewProps) {
  const t = useTranslator("components.smart_playlist");
  const settled = useDebouncedValue(documentText, previewDelayMs);
  const sent = settled ?? "";
  const query = useQuery({ ...smartPreviewOptions(sent), enabled: settled !== null && settled === documentText });
  const current = documentText !== null && settled === documentText && !query.isPlaceholderData && !query.isFetching;
  const data = query.data;

  let body;
  if (problem !== null) {
    body = (
      <p role="alert" data-zuno-part="problem" className="text-sm text-destructive">
        {problem}
      </p>
    );
  } else if (query.isError && settled === documentText) {
    body = <ErrorState message={errorText(query.error, { key: "components.smart_playlist.failed_preview" })} onRetry={() => void query.refetch()} className="p-4" />;
  } else if (data === undefined) {
    body = <Skeleton className="h-5 w-48" />;
  } else {
    body = <PreviewAnswer data={data} current={current} />;
  }

  return (
    <section data-zuno-part="preview" aria-label={t("preview_label")} className="flex flex-col gap-2 rounded-md border border-border p-3">
      <h3 className="text-sm font-medium">{t("preview_label")}</h3>
      {body}
    </section>
  );
}

/** The drawn answer: the same until the answer or whether it is current changes, so the keys of
 * an edit, which change neither while the answer is dimmed, do not draw it again. */
const PreviewAnswer = memo(function PreviewAnswer({ data, current }: { data: SmartPreviewDto; current: boolean }) {
  const t = useTranslator("components.smart_playlist");
  return (
    <>
      <p data-preview="total" data-busy={!current || undefined} aria-busy={!current} className={current ? "text-sm" : "text-sm opacity-50"}>
        {t("preview_total", { count: data.total, formatted: formatNumber(data.total), duration: formatLongDuration(data.durationMs) })}
      </p>
      {data.rows.length === 0 ? (
        <p className="text-sm text-muted-foreground">{t("preview_empty")}</p>
      ) : (
        <ul aria-label={t("preview_list_label")} className="flex flex-col text-sm">
          {data.rows.map((row) => (
            <li key={row.id} data-preview="row" className="flex items-center gap-3 py-0.5">
              <span className="min-w-0 flex-1 truncate">
                {row.title} · <span className="text-muted-foreground">{row.artist}</span>
              </span>
              <span className="shrink-0 tabular-nums text-muted-foreground">{formatDuration(row.durationMs)}</span>
            </li>
          ))}
        </ul>
      )}
      {data.total > data.rows.length && <p className="text-xs text-muted-foreground">{t("preview_more", { shown: formatNumber(data.rows.length) })}</p>}
    </>
  );
});
