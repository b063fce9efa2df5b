// Shown after the previous run ended in a crash: the report to read and copy, safe mode (while it
// is off), and the e-mail form of kind "crash". Any dismissal tells the core and hides the dialog
// for the rest of the page load, even when telling fails.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";

import { useTranslator } from "../../i18n/translate";
import { queryKeys } from "../../ipc/query-keys";
import { Button } from "../../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../../ui/dialog";
import { error as errorToast, success } from "../../ui/toast-store";
import { useUserCssSnapshot } from "../../theming/user-css-snapshot";
import { copyText } from "../../ipc/copy-text";
import { contactApi } from "./contact-api";
import { ContactPanel } from "./contact-panel";
import { crashReportOptions } from "./crash-report-query";

type Open = "none" | "report" | "contact";

export function CrashRecoveryDialog() {
  const t = useTranslator("components.crash_recovery");
  const client = useQueryClient();
  const report = useQuery(crashReportOptions()).data;
  // Read only when there is a crash to answer: nothing else here needs it.
  const safeMode = useUserCssSnapshot(Boolean(report)).data?.safeMode;
  const [open, setOpen] = useState<Open>("none");
  const [enteringSafeMode, setEnteringSafeMode] = useState(false);
  if (!report) return null;

  const dismiss = () => {
    const hide = () => client.setQueryData(queryKeys.crash.report(), null);
    contactApi.dismissCrashReport().then(hide, hide);
  };
  const enterSafeMode = async () => {
    setEnteringSafeMode(true);
    try {
      await contactApi.enterSafeMode();
      success(t("safe_mode_on"));
      dismiss();
    } catch {
      errorToast(t("safe_mode_failed"));
    } finally {
      setEnteringSafeMode(false);
    }
  };
  const toggle = (which: Exclude<Open, "none">) => setOpen((current) => (current === which ? "none" : which));
  const offerSafeMode = safeMode === false;

  return (
    <Dialog
      open
      onOpenChange={(next) => {
        if (!next) dismiss();
      }}
    >
      <DialogContent
        zuno="crash-recovery"
        role="alertdialog"
        size={open === "contact" ? "xl" : "lg"}
        hideClose
        title={t("title")}
        description={t("description")}
        initialFocus='[data-zuno-part="copy"]'
        className="max-h-[90vh] overflow-y-auto"
      >
        <p data-zuno-part="privacy" className="text-sm">
          {t("privacy")}
        </p>
        <div data-zuno-part="actions" className="flex flex-wrap gap-2">
          <Button variant="outline" aria-expanded={open === "report"} onClick={() => toggle("report")}>
            {open === "report" ? t("hide_report") : t("view_report")}
          </Button>
          <Button data-zuno-part="copy" onClick={() => void copyText(report.diagnostics, t("copied"), t("copy_failed"))}>
            {t("copy")}
          </Button>
          {offerSafeMode && (
            <Button data-zuno-part="safe-mode" variant="outline" disabled={enteringSafeMode} isLoading={enteringSafeMode} onClick={() => void enterSafeMode()}>
              {t("safe_mode")}
            </Button>
          )}
          <Button data-zuno-part="report" variant="outline" aria-expanded={open === "contact"} onClick={() => toggle("contact")}>
            {open === "contact" ? t("hide_contact") : t("report")}
          </Button>
        </div>
        {offerSafeMode && (
          <p data-zuno-part="safe-mode-hint" className="text-xs text-muted-foreground">
            {t("safe_mode_hint")}
          </p>
        )}
        {open === "report" && (
          <textarea
            readOnly
            rows={10}
            data-zuno-part="report-text"
            aria-label={t("report_label")}
            value={report.diagnostics}
            className="w-full rounded-md border border-input bg-transparent px-3 py-2 font-mono text-xs"
          />
        )}
        {open === "contact" && <ContactPanel kind="crash" />}
        <DialogFooter>
          <Button variant="outline" data-zuno-part="close" onClick={dismiss}>
            {t("close")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
