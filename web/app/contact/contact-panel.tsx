// The contact form: the kind (when a choice is offered), the draft the core prepares, the ways
// to send it, and a last box that depends on the kind. Nothing is sent from the program.
import { useId, useState, type ReactNode } from "react";

import { useTranslator } from "../../i18n/translate";
import { errorText } from "../../ipc/error-text";
import { uiLog } from "../../ipc/ui-log";
import type { ContactKind, ContactRequest } from "../../ipc/generated/wire-types";
import { Switch } from "../../shortcuts/switch";
import { Button } from "../../ui/button";
import { cn } from "../../ui/cn";
import { error as errorToast, info, success } from "../../ui/toast-store";
import { copyText } from "../../ipc/copy-text";
import { contactApi } from "./contact-api";
import { makerContactAddress } from "../../ipc/contact-address";
import { useContactDraft } from "./use-contact-draft";

const choosableKinds = ["feedback", "problem", "security"] as const;
const toastMs = 8000;

export interface ContactPanelProps {
  kind: ContactKind;
  /** Without it no choice of kind is shown. */
  onKindChange?: (kind: ContactKind) => void;
  errorCode?: string | null;
}

function Step({ number, title, children }: { number: number; title: string; children: ReactNode }) {
  return (
    <section data-zuno-part="step" className="flex flex-col gap-2">
      <h3 className="text-sm font-semibold">
        {number}. {title}
      </h3>
      {children}
    </section>
  );
}

export function ContactPanel({ kind, onKindChange, errorCode = null }: ContactPanelProps) {
  const t = useTranslator("components.contact");
  const [includeDetails, setIncludeDetails] = useState(true);
  const [sending, setSending] = useState(false);
  const request: ContactRequest = { kind, errorCode, includeDetails };
  const view = useContactDraft(request);
  const draft = view.draft;
  const address = draft?.address ?? makerContactAddress;
  const detailsId = useId();
  const copyFailed = t("copy_failed");
  let step = 0;

  const openMail = async () => {
    setSending(true);
    try {
      await contactApi.openMail(request);
      info(t("mail_opened"), { duration: toastMs });
    } catch (failure) {
      uiLog.warn("Opening the mail draft failed", failure);
      errorToast(errorText(failure, { key: "components.contact.mail_failed" }));
    } finally {
      setSending(false);
    }
  };

  const saveDiagnostics = async () => {
    try {
      if (await contactApi.exportDiagnostics()) success(t("diagnostics_saved"), { duration: toastMs });
    } catch (failure) {
      uiLog.warn("Saving the diagnostics file failed", failure);
      errorToast(errorText(failure, { key: "components.contact.diagnostics_failed" }));
    }
  };

  return (
    <div data-zuno="contact-panel" data-kind={kind} className="flex flex-col gap-5">
      {onKindChange && (
        <Step number={++step} title={t("step_kind")}>
          <fieldset data-zuno-part="kinds" className="flex flex-col gap-2">
            <legend className="sr-only">{t("kind_legend")}</legend>
            {choosableKinds.map((choice) => (
              <label key={choice} className="flex cursor-pointer items-start gap-2 rounded-md border border-border p-2">
                <input type="radio" name="contact-kind" value={choice} checked={kind === choice} onChange={() => onKindChange(choice)} />
                <span className="flex flex-col">
                  <span className="text-sm font-medium">{t(`kind_${choice}`)}</span>
                  <span className="text-xs text-muted-foreground">{t(`kind_${choice}_hint`)}</span>
                </span>
              </label>
            ))}
          </fieldset>
        </Step>
      )}
      <div data-zuno-part="how" className="flex flex-col gap-1 text-sm">
        <p>
          {t(`intro_${kind}`)} {t("how")}
        </p>
        <p data-zuno-part="safety" className="text-xs text-muted-foreground">
          {t("safety")}
        </p>
      </div>
      <Step number={++step} title={t("step_message")}>
        <div data-zuno-part="details" className="flex items-start gap-2">
          <Switch id={detailsId} checked={includeDetails} onCheckedChange={setIncludeDetails} aria-describedby={`${detailsId}-hint`} />
          <label htmlFor={detailsId} className="flex flex-col text-sm">
            <span>{t("details_label")}</span>
            <span id={`${detailsId}-hint`} className="text-xs text-muted-foreground">
              {t("details_hint")}
            </span>
          </label>
        </div>
        {view.status === "failed" ? (
          <p role="alert" data-zuno-part="error" className="rounded-md border border-destructive p-3 text-sm">
            {t("draft_failed", { address })}
          </p>
        ) : (
          <div data-zuno-part="preview" data-refreshing={view.refreshing ? "true" : undefined} className={cn("flex flex-col gap-2", view.refreshing && "opacity-60")}>
            <div className="flex items-center gap-2">
              <input
                readOnly
                aria-label={t("subject_label")}
                placeholder={t("preparing")}
                value={draft?.subject ?? ""}
                className="min-w-0 flex-1 rounded-md border border-input bg-transparent px-3 py-1.5 text-sm"
              />
              <Button variant="outline" size="sm" disabled={!draft} onClick={() => void copyText(draft?.subject ?? "", t("subject_copied"), copyFailed)}>
                {t("copy_subject")}
              </Button>
            </div>
            <textarea
              readOnly
              rows={7}
              aria-label={t("body_label")}
              placeholder={t("preparing")}
              value={draft?.body ?? ""}
              className="w-full rounded-md border border-input bg-transparent px-3 py-2 font-mono text-xs"
            />
            <div>
              <Button variant="outline" size="sm" disabled={!draft} onClick={() => void copyText(draft?.body ?? "", t("body_copied"), copyFailed)}>
                {t("copy_body")}
              </Button>
            </div>
          </div>
        )}
      </Step>
      <Step number={++step} title={t("step_send")}>
        <div data-zuno-part="send" className="flex flex-wrap items-center gap-2 text-sm">
          <Button data-zuno-part="open-mail" disabled={!draft || sending} isLoading={sending} onClick={() => void openMail()}>
            {t("open_mail")}
          </Button>
          <span>{t("address_label")}</span>
          <span data-zuno-part="address" className="font-mono">
            {address}
          </span>
          <Button variant="ghost" size="sm" onClick={() => void copyText(address, t("address_copied"), copyFailed)}>
            {t("copy_address")}
          </Button>
        </div>
        <p className="text-xs text-muted-foreground">{t("no_mail_app")}</p>
      </Step>
      <div data-zuno-part={kind === "security" ? "security" : kind === "feedback" ? "tip" : "diagnostics"} className="rounded-md border border-dashed border-border p-3 text-sm">
        {kind === "security" && t("security_private")}
        {kind === "feedback" && t("feedback_tip")}
        {(kind === "problem" || kind === "crash") && (
          <div className="flex flex-col gap-1">
            <div>
              <Button variant="outline" size="sm" onClick={() => void saveDiagnostics()}>
                {t("save_diagnostics")}
              </Button>
            </div>
            <p className="text-xs text-muted-foreground">{t("diagnostics_hint")}</p>
          </div>
        )}
      </div>
    </div>
  );
}
