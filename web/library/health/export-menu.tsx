// "Export file list": the list of every file the library ledger knows, in one of four formats,
// written where the user chooses in the core's save dialog (a cancelled dialog shows nothing).
import { Download } from "lucide-react";
import { memo, useState } from "react";

import { useTranslator } from "../../i18n/translate";
import { presentError } from "../../ipc/present-error";
import { ledgerApi } from "../../settings/library/ledger-api";
import { ledgerFormats } from "../../settings/library/ledger-export-state";
import { Button } from "../../ui/button";
import { DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from "../../ui/dropdown-menu";
import { MenuItem } from "../../ui/menu";
import { success } from "../../ui/toast-store";
import type { LedgerExportFormat } from "../../ipc/generated/wire-types";

const prefix = "screens.library_health.export";

// Drawn again only for a language change, not for each tab change of the screen around it.
export const ExportMenu = memo(function ExportMenu() {
  const t = useTranslator(prefix);
  const [running, setRunning] = useState(false);
  const exportAs = async (format: LedgerExportFormat) => {
    setRunning(true);
    try {
      if (await ledgerApi.export(format, "all")) success(t("done"));
    } catch (failure) {
      presentError(failure, { key: `${prefix}.failed` });
    } finally {
      setRunning(false);
    }
  };
  return (
    <DropdownMenu>
      <DropdownMenuTrigger>
        <Button variant="outline" disabled={running} isLoading={running}>
          <Download className="size-4" aria-hidden />
          {t("button")}
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" label={t("menu_label")}>
        {ledgerFormats.map((format) => (
          <MenuItem key={format} onSelect={() => void exportAs(format)}>
            {t(format)}
          </MenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
});
