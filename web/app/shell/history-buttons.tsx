// Back (disabled on the page's first history entry) and Forward (never disabled).
import { useCanGoBack, useRouter } from "@tanstack/react-router";
import { ChevronLeft, ChevronRight } from "lucide-react";

import { useTranslator } from "../../i18n/translate";
import { IconButton } from "../../ui/icon-button";

export function HistoryButtons() {
  const t = useTranslator("components.app_shell.history");
  const router = useRouter();
  const canGoBack = useCanGoBack();
  return (
    <div data-zuno="history-buttons" className="flex shrink-0 items-center gap-0.5">
      <IconButton label={t("back")} size="sm" tooltipSide="bottom" disabled={!canGoBack} onClick={() => router.history.back()}>
        <ChevronLeft size={18} />
      </IconButton>
      <IconButton label={t("forward")} size="sm" tooltipSide="bottom" onClick={() => router.history.forward()}>
        <ChevronRight size={18} />
      </IconButton>
    </div>
  );
}
