// Updates: the switch for automatic checks (switched on only through the core's own question),
// the state line of the status the core last reported, "Check now", and an offered version with
// what this install can do about it. Without a status (a core with no updater) the switch and
// "Check now" are disabled and the state line is empty.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";

import { formatRelativeTime } from "../../i18n/formatters";
import { useTranslator } from "../../i18n/translate";
import { catalogueErrorText, errorText } from "../../ipc/error-text";
import { uiLog } from "../../ipc/ui-log";
import { Button } from "../../ui/button";
import { error as errorToast } from "../../ui/toast-store";
import { SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import { UpdateOffer } from "./update-offer";
import { takeStatus, updateApi, updateStatusOptions } from "./update-api";
import { canCheckNow, stateLine } from "./update-state";
import { useEnableUpdates } from "./use-enable-updates";
import type { UpdateStatusDto } from "../../ipc/generated/wire-types";

const prefix = "components.about_settings.updates";

function StateLineText({ status }: { status: UpdateStatusDto | undefined }) {
  const t = useTranslator(prefix);
  const line = stateLine(status);
  if (line === null) return <p data-zuno="update-state" role="status" className="min-h-5 py-3 text-sm" />;
  const text =
    line.key === "state_failed"
      ? t("state_failed", { reason: catalogueErrorText(line.error) ?? t("state_failed_unknown") })
      : t(line.key, {
          version: line.version,
          percent: line.percent,
          checked: line.checkedAt === undefined ? undefined : formatRelativeTime(line.checkedAt),
        });
  return (
    <p data-zuno="update-state" data-state={status?.phase} role="status" className="py-3 text-sm">
      {text}
    </p>
  );
}

export function UpdatesSection() {
  const t = useTranslator(prefix);
  const client = useQueryClient();
  const status = useQuery(updateStatusOptions()).data;
  const online = useSettingsGroup("online", prefix, { onFailure: (failure) => errorToast(errorText(failure, { key: `${prefix}.save_failed` })) });
  const { running: enabling, enable } = useEnableUpdates(`${prefix}.save_failed`);
  const [checking, setChecking] = useState(false);

  const onSwitch = (on: boolean) => {
    if (enabling) return;
    if (on) enable();
    else online.save({ checkUpdates: false });
  };

  const checkNow = async () => {
    setChecking(true);
    try {
      takeStatus(client, await updateApi.check());
    } catch (failure) {
      uiLog.warn("Checking for updates failed", failure);
      errorToast(errorText(failure, { key: `${prefix}.check_failed` }));
    } finally {
      setChecking(false);
    }
  };

  return (
    <SettingsSection id="about_updates">
      <SwitchSettingRow
        label={t("switch_label")}
        description={t("switch_description")}
        zuno="update-switch"
        disabled={!online.loaded || status === undefined}
        checked={online.value?.checkUpdates ?? false}
        onCheckedChange={onSwitch}
      />
      <p className="py-3 text-xs text-muted-foreground">{t("privacy")}</p>
      <div className="flex flex-wrap items-center justify-between gap-3">
        <StateLineText status={status} />
        <Button
          data-zuno="update-check"
          variant="outline"
          disabled={!canCheckNow(status) || checking}
          isLoading={checking}
          onClick={() => void checkNow()}
        >
          {t("check_now")}
        </Button>
      </div>
      {status?.available && <UpdateOffer status={status} offered={status.available} />}
    </SettingsSection>
  );
}
