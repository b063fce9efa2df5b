// An offered version in the updates section: its title, release date and size, its notes (kept
// line for line, drawn as text), and what this install can do: the Nix command, the download
// page, "Restart to update" once downloaded, or "Download".
import { formatBytes, formatDate } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import type { AvailableUpdateDto, UpdateStatusDto } from "../../ipc/generated/wire-types";
import { Button } from "../../ui/button";
import { info } from "../../ui/toast-store";
import { updateApi } from "./update-api";
import { offerAction, readReleaseDate } from "./update-state";
import { useUpdateCommand } from "./use-update-command";

const prefix = "components.about_settings.updates";

/** The release date (a calendar date in the medium style, other text as it came) and the size, joined. */
function offerFacts(offered: AvailableUpdateDto): string {
  const facts: string[] = [];
  if (offered.date !== null && offered.date !== undefined && offered.date !== "") {
    const date = readReleaseDate(offered.date);
    facts.push(typeof date === "string" ? date : formatDate(date, "medium"));
  }
  if (offered.size !== null && offered.size !== undefined && offered.size > 0) facts.push(formatBytes(offered.size));
  return facts.join(" · ");
}

export function UpdateOffer({ status, offered }: { status: UpdateStatusDto; offered: AvailableUpdateDto }) {
  const t = useTranslator(prefix);
  const action = offerAction(status);
  const download = useUpdateCommand(updateApi.download, `${prefix}.download_failed`);
  const openPage = useUpdateCommand(updateApi.openPage, `${prefix}.open_page_failed`);
  const install = useUpdateCommand(updateApi.install, `${prefix}.install_failed`, (installed) => {
    if (!installed) info(t("install_cancelled"));
  });
  const facts = offerFacts(offered);

  return (
    <div data-zuno="update-available" data-action={action} className="flex flex-col gap-3 py-3">
      <h3 data-zuno-part="title" className="font-display text-base font-semibold">
        {t("available_title", { version: offered.version })}
      </h3>
      {facts !== "" && (
        <p data-zuno-part="facts" className="text-sm text-muted-foreground">
          {facts}
        </p>
      )}
      {offered.notes !== "" && (
        <div data-zuno-part="notes" tabIndex={0} className="max-h-48 overflow-auto rounded-md border border-border bg-muted/40 p-3 text-sm whitespace-pre-wrap select-text">
          {offered.notes}
        </div>
      )}
      {action === "nix" && (
        <div className="flex flex-col gap-2 text-sm">
          <p>{t("nix_hint")}</p>
          <code className="w-fit rounded bg-muted px-2 py-1 font-mono select-text">
            nix flake update zuno
          </code>
        </div>
      )}
      {action === "open-page" && (
        <div className="flex flex-col items-start gap-2 text-sm">
          <p>{t("other_hint")}</p>
          <Button data-zuno-part="open-page" variant="outline" disabled={openPage.busy} isLoading={openPage.busy} onClick={openPage.start}>
            {t("open_page")}
          </Button>
        </div>
      )}
      {action === "install" && (
        <div className="flex flex-col items-start gap-2 text-sm">
          <p>{status.install === "windows" ? t("restart_hint_windows") : t("restart_hint_deb")}</p>
          <Button
            data-zuno-part="install"
            disabled={install.busy || status.phase === "installing"}
            isLoading={install.busy || status.phase === "installing"}
            onClick={install.start}
          >
            {t("install")}
          </Button>
        </div>
      )}
      {action === "download" && (
        <div>
          <Button
            data-zuno-part="download"
            disabled={status.phase !== "available" || download.busy}
            isLoading={download.busy || status.phase === "downloading"}
            onClick={download.start}
          >
            {t("download")}
          </Button>
        </div>
      )}
    </div>
  );
}
