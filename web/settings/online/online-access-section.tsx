// Online services: the master switch (switched on only through the core's own question), the
// state line and the privacy note.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef } from "react";

import { useTranslator } from "../../i18n/translate";
import { queryKeys } from "../../ipc/query-keys";
import { SwitchSettingRow } from "../setting-controls";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import { onlineStatusOptions } from "./online-api";
import { onlineState } from "./online-state";
import { useOnlineConsent } from "./use-online-consent";

const prefix = "components.online_settings.access";

/** Reads the online status again whenever `enabled` changes after the first render. */
function useStatusFollowsSwitch(enabled: boolean | undefined) {
  const client = useQueryClient();
  const last = useRef(enabled);
  useEffect(() => {
    if (last.current !== undefined && enabled !== undefined && last.current !== enabled) {
      void client.invalidateQueries({ queryKey: queryKeys.online.status() });
    }
    if (enabled !== undefined) last.current = enabled;
  }, [client, enabled]);
}

export function OnlineAccessSection() {
  const t = useTranslator(prefix);
  const online = useSettingsGroup("online", "components.online_settings");
  const status = useQuery(onlineStatusOptions()).data;
  const consent = useOnlineConsent("access");
  const enabled = online.value?.enabled;
  useStatusFollowsSwitch(enabled);
  const state = onlineState(online.value, status, consent.running);

  const onSwitch = (on: boolean) => {
    if (consent.running) return;
    if (on) consent.ask();
    else online.save({ enabled: false });
  };

  return (
    <SettingsSection id="online_access">
      <SwitchSettingRow
        label={t("label")}
        description={t("description")}
        zuno="online-switch"
        disabled={!online.loaded}
        checked={enabled ?? false}
        onCheckedChange={onSwitch}
      />
      <p data-zuno="online-state" data-state={state ?? undefined} role="status" className="min-h-5 py-3 text-sm">
        {state === null ? "" : t(`state_${state}`)}
      </p>
      <p className="py-3 text-xs text-muted-foreground">{t("privacy")}</p>
    </SettingsSection>
  );
}
