// The open-source licence list: how many components, a summary by licence, and a filter that
// lists the matching components (at most 100 rows). The field keeps every keystroke; the list
// follows its text deferred, so typing never waits for the rows.
import { useQuery } from "@tanstack/react-query";
import { useDeferredValue, useId, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import type { LicenseEntry } from "virtual:zuno-license-list";

import { formatNumber } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { ErrorState } from "../../ui/error-state";
import { SearchInput } from "../../ui/search-input";
import { SettingsSection } from "../settings-section";
import { filterLicenses, licenseSummary, matchLine } from "./license-filter";
import { licenseListOptions } from "./license-list";

const prefix = "components.about_settings.licenses";

function LicenseSummary({ list }: { list: readonly LicenseEntry[] }) {
  const t = useTranslator(prefix);
  const { i18n } = useTranslation();
  const summary = useMemo(() => licenseSummary(list, new Intl.Collator(i18n.language)), [list, i18n.language]);
  return (
    <ul data-zuno-part="license-summary" className="flex flex-wrap gap-2 py-3">
      {summary.map(({ license, count }) => (
        <li key={license} aria-label={t("summary_item", { license, count })} className="rounded-full border border-border px-2.5 py-0.5 text-xs">
          <span aria-hidden="true">
            {license} <span className="tabular-nums text-muted-foreground">{formatNumber(count)}</span>
          </span>
        </li>
      ))}
    </ul>
  );
}

function LicenseRows({ list, filter }: { list: readonly LicenseEntry[]; filter: string }) {
  const t = useTranslator(prefix);
  const { count, rows } = useMemo(() => filterLicenses(list, filter), [list, filter]);
  const line = matchLine(count);
  return (
    <>
      <p role="status" className="min-h-5 py-2 text-sm text-muted-foreground">
        {line === null ? "" : t(line.key, line.values)}
      </p>
      <ul data-zuno-part="license-list" className="divide-y divide-border text-sm">
        {rows.map((entry) => (
          <li key={`${entry.kind}:${entry.name}@${entry.version}`} data-zuno-part="row" className="flex items-baseline justify-between gap-4 py-1.5">
            <span data-zuno-part="name" className="min-w-0 truncate select-text">
              {entry.name} <span className="text-muted-foreground">{entry.version}</span>
            </span>
            <span data-zuno-part="license" className="shrink-0 text-muted-foreground select-text">
              {entry.license}
            </span>
          </li>
        ))}
      </ul>
    </>
  );
}

function LicenseBrowser({ list }: { list: readonly LicenseEntry[] }) {
  const t = useTranslator(prefix);
  const [text, setText] = useState("");
  const filter = useDeferredValue(text);
  const label = useId();
  return (
    <div data-zuno="licenses" className="flex flex-col py-3">
      <p className="text-sm font-medium">{t("total", { count: list.length })}</p>
      <LicenseSummary list={list} />
      <label id={label} className="pt-2 pb-1 text-sm font-medium">
        {t("filter_label")}
      </label>
      <SearchInput data-zuno-part="license-filter" aria-labelledby={label} placeholder={t("filter_placeholder")} value={text} onValueChange={setText} />
      <LicenseRows list={list} filter={filter} />
    </div>
  );
}

export function LicensesSection() {
  const t = useTranslator(prefix);
  const licenses = useQuery(licenseListOptions());
  return (
    <SettingsSection id="licenses">
      {licenses.data !== undefined ? (
        <LicenseBrowser list={licenses.data} />
      ) : licenses.isError ? (
        <ErrorState title={t("load_failed")} onRetry={() => void licenses.refetch()} />
      ) : (
        <p role="status" className="py-3 text-sm text-muted-foreground">
          {t("loading")}
        </p>
      )}
    </SettingsSection>
  );
}
