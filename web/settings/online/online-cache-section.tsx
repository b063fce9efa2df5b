// The online cache: how many answers are kept and their size, and the button that clears them,
// which then moves the focus to the size text.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useRef, useState } from "react";

import { formatBytes, formatNumber } from "../../i18n/formatters";
import { translate, useTranslator } from "../../i18n/translate";
import { errorText } from "../../ipc/error-text";
import { queryKeys } from "../../ipc/query-keys";
import { uiLog } from "../../ipc/ui-log";
import { Button } from "../../ui/button";
import { error as errorToast, success } from "../../ui/toast-store";
import { SettingsSection } from "../settings-section";
import { onlineApi, onlineStatusOptions } from "./online-api";

const prefix = "components.online_settings.cache";

export function OnlineCacheSection() {
  const t = useTranslator(prefix);
  const client = useQueryClient();
  const status = useQuery(onlineStatusOptions());
  const [clearing, setClearing] = useState(false);
  const sizeText = useRef<HTMLParagraphElement>(null);
  const data = status.data;

  const text = status.isError
    ? t("status_failed")
    : data === undefined
      ? ""
      : t("size", { count: data.cacheEntries, entries: formatNumber(data.cacheEntries), size: formatBytes(data.cacheBytes) });

  const clear = async () => {
    setClearing(true);
    try {
      const removed = await onlineApi.clearCache();
      success(translate(`${prefix}.cleared`, { count: removed }));
      await client.invalidateQueries({ queryKey: queryKeys.online.status() });
      sizeText.current?.focus();
    } catch (failure) {
      uiLog.warn("Clearing the online cache failed", failure);
      errorToast(errorText(failure, { key: `${prefix}.clear_failed` }));
    } finally {
      setClearing(false);
    }
  };

  return (
    <SettingsSection id="online_cache">
      <div className="flex flex-wrap items-center justify-between gap-3 py-3">
        <p ref={sizeText} data-zuno="online-cache-size" tabIndex={-1} className="min-h-5 text-sm tabular-nums focus:outline-none focus-visible:ring-2 focus-visible:ring-ring">
          {text}
        </p>
        <Button data-zuno="online-cache-clear" variant="outline" disabled={clearing || data?.cacheEntries === 0} isLoading={clearing} onClick={() => void clear()}>
          {t("clear")}
        </Button>
      </div>
    </SettingsSection>
  );
}
