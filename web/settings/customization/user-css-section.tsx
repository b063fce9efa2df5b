// Custom CSS: the switch that turns the user's stylesheets on and off (the files are kept), the
// folder button, a note while safe mode or the switch keeps them off, and the two editors (every
// theme, the active theme) in tabs whose panels both stay mounted. The editors are made anew
// whenever the active theme changes.
import { useState } from "react";

import { useTranslator } from "../../i18n/translate";
import { genericErrorKey, presentError } from "../../ipc/present-error";
import { useActiveTheme } from "../../theming/theme-queries";
import { userCssApi, useUserCssKey, useUserCssSnapshot } from "../../theming/user-css-snapshot";
import { Button } from "../../ui/button";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../../ui/tabs";
import { SwitchSettingRow } from "../setting-controls";
import { SettingRow } from "../setting-row";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import { UserCssEditor } from "./user-css-editor";

const prefix = "components.user_css_settings";

const presentGeneric = (error: unknown) => void presentError(error, { key: genericErrorKey });

export function UserCssSection() {
  const t = useTranslator(prefix);
  const appearance = useSettingsGroup("appearance", prefix, { onFailure: presentGeneric });
  const { themeId } = useUserCssKey();
  const safeMode = useUserCssSnapshot().data?.safeMode === true;
  const activeTheme = useActiveTheme();
  const [opening, setOpening] = useState(false);
  const [scope, setScope] = useState<string>("global");
  const enabled = appearance.value?.userCssEnabled ?? true;

  const openFolder = async () => {
    setOpening(true);
    try {
      await userCssApi.openFolder();
    } catch (error) {
      presentError(error, { key: genericErrorKey });
    } finally {
      setOpening(false);
    }
  };

  const themeName = activeTheme ? t("scope_theme_named", { name: activeTheme.name }) : t("scope_theme");
  const note = safeMode ? t("safe_mode_note") : enabled ? null : t("off_note");
  return (
    <SettingsSection id="user_css">
      <SwitchSettingRow
        label={t("enable_label")}
        description={t("enable_hint")}
        disabled={!appearance.loaded}
        checked={enabled}
        onCheckedChange={(userCssEnabled) => appearance.save({ userCssEnabled })}
      />
      <SettingRow label={t("folder_label")} description={t("folder_hint")}>
        {({ id, describedBy }) => (
          <Button id={id} aria-describedby={describedBy} variant="outline" disabled={opening} isLoading={opening} onClick={() => void openFolder()}>
            {t("folder_open")}
          </Button>
        )}
      </SettingRow>
      {note && (
        <p role="status" className="py-3 text-sm text-muted-foreground">
          {note}
        </p>
      )}
      <div className="py-3">
        <Tabs value={scope} onValueChange={setScope} variant="underline" size="sm">
          <TabsList label={t("scope_label")}>
            <TabsTrigger value="global">{t("scope_global")}</TabsTrigger>
            <TabsTrigger value="theme">
              <span title={themeName} className="max-w-56 truncate">
                {themeName}
              </span>
            </TabsTrigger>
          </TabsList>
          <TabsContent value="global" forceMount focusable={false} className="space-y-2 pt-3">
            <p className="text-sm text-muted-foreground">{t("scope_global_hint")}</p>
            <UserCssEditor key={themeId} scope="global" themeId={themeId} />
          </TabsContent>
          <TabsContent value="theme" forceMount focusable={false} className="space-y-2 pt-3">
            <p className="text-sm text-muted-foreground">{t("scope_theme_hint")}</p>
            <UserCssEditor key={themeId} scope="theme" themeId={themeId} />
          </TabsContent>
        </Tabs>
      </div>
    </SettingsSection>
  );
}
