// What a theme file will add, before anything is saved: its facts, its preview (drawn through the
// same checked properties as any theme), the id it will get when its own is taken, and its
// contrast issues. Confirm runs once; the buttons wait while it runs; it stays open on failure.
import { useRef, useState } from "react";

import { useTranslator } from "../i18n/translate";
import type { ThemeImportPreview } from "../ipc/generated/wire-types";
import { Button } from "../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";
import { colorLabel } from "./color-groups";
import { ratioText, requiredText } from "./contrast-issues";
import { ThemePreview } from "./theme-preview";

export interface ThemeImportDialogProps {
  preview: ThemeImportPreview;
  /** Saves the waiting theme; true when it was saved. */
  confirm: (token: number) => Promise<boolean>;
  /** Closes the dialog (the waiting import is discarded). */
  onClose: () => void;
}

export function ThemeImportDialog({ preview, confirm, onClose }: ThemeImportDialogProps) {
  const t = useTranslator("components.theme_import");
  const tAll = useTranslator();
  const [running, setRunning] = useState(false);
  const started = useRef(false);
  const { theme, issues } = preview;

  const onConfirm = async () => {
    if (started.current) return;
    started.current = true;
    setRunning(true);
    const saved = await confirm(preview.token);
    if (saved) return;
    started.current = false;
    setRunning(false);
  };

  const facts: [string, string][] = [
    [t("file"), preview.sourceFile],
    [t("name"), theme.name],
    [t("kind"), t(theme.appearance === "light" ? "kind_light" : "kind_dark")],
  ];
  return (
    <Dialog open onOpenChange={(open) => open || running || onClose()}>
      <DialogContent zuno="theme-import-dialog" size="xl" title={t("title")} description={t("description", { name: theme.name })}>
        <dl className="grid grid-cols-[auto_minmax(0,1fr)] gap-x-4 gap-y-1 text-sm">
          {facts.map(([label, value]) => (
            <div key={label} className="contents">
              <dt className="text-muted-foreground">{label}</dt>
              <dd className="truncate" title={value}>
                {value}
              </dd>
            </div>
          ))}
        </dl>
        <ThemePreview theme={theme} />
        {preview.renamed && (
          <p role="status" className="text-sm">
            {t("renamed", { id: preview.saveAs })}
          </p>
        )}
        <div data-zuno-part="report" className="text-sm">
          <p>{issues.length === 0 ? t("contrast_ok") : t("contrast_issues", { count: issues.length })}</p>
          {issues.length > 0 && (
            <ul className="mt-1 list-disc pl-5 text-muted-foreground">
              {issues.map((issue) => (
                <li key={`${issue.foreground}/${issue.background}`}>
                  {t("issue", {
                    foreground: colorLabel(tAll, issue.foreground),
                    background: colorLabel(tAll, issue.background),
                    ratio: ratioText(issue.ratio),
                    required: requiredText(issue.required),
                  })}
                </li>
              ))}
            </ul>
          )}
        </div>
        <p className="text-xs text-muted-foreground">{t("safety_notice")}</p>
        <DialogFooter>
          <Button variant="outline" disabled={running} onClick={onClose}>
            {t("cancel")}
          </Button>
          <Button disabled={running} isLoading={running} onClick={() => void onConfirm()}>
            {t("confirm")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
