// The update banner over the main area's top corner, announced as a status. It asks the one
// question about automatic checks (only once the core has an updater to answer it), and shows an
// offered version while it is available, downloading, ready or installing, with what the
// install allows. Its buttons are ordinary tab stops: it never takes focus from the screen.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useNavigate } from "@tanstack/react-router";
import { useEffect, type ReactNode } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../../i18n/translate";
import { errorText } from "../../ipc/error-text";
import { subscribeEffects } from "../../ipc/event-effects";
import type { UpdateStatusDto } from "../../ipc/generated/wire-types";
import { libraryScanStore } from "../../ipc/library-scan-store";
import { playerStore } from "../../ipc/player-store";
import { queryKeys } from "../../ipc/query-keys";
import { updateApi, updateStatusOptions } from "../../settings/about/update-api";
import { bannerButtons, bannerState, downloadPercent } from "../../settings/about/update-state";
import { useEnableUpdates } from "../../settings/about/use-enable-updates";
import { useUpdateCommand } from "../../settings/about/use-update-command";
import { useSettingsGroup } from "../../settings/use-settings-group";
import { Button } from "../../ui/button";
import { error as errorToast, info } from "../../ui/toast-store";
import { dismissedUpdatesStore } from "./dismissed-updates";

const prefix = "components.update_banner";

function Frame({ state, children }: { state: string; children: ReactNode }) {
  return (
    <div className="pointer-events-none sticky top-0 z-30 h-0">
      <div
        data-zuno="update-banner"
        data-state={state}
        role="status"
        className="pointer-events-auto absolute end-4 top-4 flex w-80 flex-col gap-2 rounded-lg border border-border bg-popover p-4 text-sm text-popover-foreground shadow-lg"
      >
        {children}
      </div>
    </div>
  );
}

function AskBanner() {
  const t = useTranslator(prefix);
  const fallback = `${prefix}.save_failed`;
  const online = useSettingsGroup("online", prefix, { onFailure: (failure) => errorToast(errorText(failure, { key: fallback })) });
  const { running, enable } = useEnableUpdates(fallback);
  return (
    <Frame state="ask">
      <p data-zuno-part="title" className="font-semibold">
        {t("ask.title")}
      </p>
      <p data-zuno-part="body" className="text-muted-foreground">
        {t("ask.message")}
      </p>
      <div className="flex justify-end gap-2">
        <Button data-zuno-part="dismiss" size="sm" variant="ghost" disabled={running} onClick={() => online.save({ updatesPrompted: true })}>
          {t("ask.not_now")}
        </Button>
        <Button data-zuno-part="enable" size="sm" isLoading={running} onClick={enable}>
          {t("ask.enable")}
        </Button>
      </div>
    </Frame>
  );
}

function offerTitle(t: (key: string, values?: Record<string, unknown>) => string, status: UpdateStatusDto, version: string): string {
  switch (status.phase) {
    case "downloading": {
      const percent = downloadPercent(status);
      return percent === null ? t("downloading", { version }) : t("downloading_percent", { version, percent });
    }
    case "ready":
      return t("ready", { version });
    case "installing":
      return t("installing", { version });
    default:
      return t("available", { version });
  }
}

function OfferBanner({ status, version }: { status: UpdateStatusDto; version: string }) {
  const t = useTranslator(prefix);
  const navigate = useNavigate();
  const dismiss = useStore(dismissedUpdatesStore, (state) => state.dismiss);
  const download = useUpdateCommand(updateApi.download, `${prefix}.download_failed`);
  const openPage = useUpdateCommand(updateApi.openPage, `${prefix}.open_page_failed`);
  const install = useUpdateCommand(updateApi.install, `${prefix}.install_failed`, (installed) => {
    if (!installed) info(t("install_cancelled"));
  });
  const body = status.phase === "ready" ? t("ready_hint") : status.phase === "available" && status.install === "nix" ? t("nix_hint") : null;
  const percent = downloadPercent(status) ?? 0;

  return (
    <Frame state={status.phase}>
      <p data-zuno-part="title" className="font-semibold">
        {offerTitle(t, status, version)}
      </p>
      {body !== null && (
        <p data-zuno-part="body" className="text-muted-foreground">
          {body}
        </p>
      )}
      {status.phase === "downloading" && (
        <div
          data-zuno-part="progress"
          role="progressbar"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={percent}
          aria-label={t("downloading", { version })}
          className="h-1.5 overflow-hidden rounded-full bg-muted"
        >
          <div className="h-full bg-primary transition-[width]" style={{ width: `${percent}%` }} />
        </div>
      )}
      {bannerButtons(status).length > 0 && (
        <div className="flex flex-wrap justify-end gap-2">
          {bannerButtons(status).map((button) => {
            switch (button) {
              case "later":
                return (
                  <Button key={button} data-zuno-part="later" size="sm" variant="ghost" onClick={() => dismiss(version)}>
                    {t("later")}
                  </Button>
                );
              case "details":
                return (
                  <Button
                    key={button}
                    data-zuno-part="details"
                    size="sm"
                    variant="outline"
                    onClick={() => void navigate({ to: "/settings", search: { section: "about", setting: "about_updates" } })}
                  >
                    {t("details")}
                  </Button>
                );
              case "download":
                return (
                  <Button key={button} data-zuno-part="download" size="sm" disabled={download.busy} isLoading={download.busy} onClick={download.start}>
                    {t("download")}
                  </Button>
                );
              case "open-page":
                return (
                  <Button key={button} data-zuno-part="open-page" size="sm" disabled={openPage.busy} isLoading={openPage.busy} onClick={openPage.start}>
                    {t("open_page")}
                  </Button>
                );
              case "install":
                return (
                  <Button key={button} data-zuno-part="install" size="sm" disabled={install.busy} isLoading={install.busy} onClick={install.start}>
                    {t("install")}
                  </Button>
                );
            }
          })}
        </div>
      )}
    </Frame>
  );
}

/** Takes every `update:changed` into the status while the shell shows, and reads the status
 * again once listening (a change before it would be missed). */
function useUpdateListener(): void {
  const client = useQueryClient();
  useEffect(() => {
    const stop = subscribeEffects({ client, player: playerStore, scan: libraryScanStore, now: () => performance.now() }, ["updateChanged"]);
    void client.invalidateQueries({ queryKey: queryKeys.update.status() });
    return stop;
  }, [client]);
}

export function UpdateBanner() {
  useUpdateListener();
  const status = useQuery(updateStatusOptions()).data;
  const online = useSettingsGroup("online", prefix).value;
  const dismissed = useStore(dismissedUpdatesStore, (state) => state.versions);
  const state = bannerState({ status, online, dismissed });
  if (state.kind === "ask") return <AskBanner />;
  if (state.kind === "offer" && status !== undefined) return <OfferBanner status={status} version={state.version} />;
  return null;
}
