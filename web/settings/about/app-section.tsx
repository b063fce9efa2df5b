// Which build this is: the version, the build kind, the platform and the web view's version, as
// plain text in a definition list, read from the program's information (prefetched by the route).
import { useQuery } from "@tanstack/react-query";

import { useTranslator } from "../../i18n/translate";
import type { AppInfoDto } from "../../ipc/generated/wire-types";
import { ErrorState } from "../../ui/error-state";
import { appInfoQueryOptions } from "../app-info-query";
import { SettingsSection } from "../settings-section";
import { architectureName, platformName, runtimeName } from "./platform-names";

const prefix = "components.about_settings.app";

function AppInfoList({ info }: { info: AppInfoDto }) {
  const t = useTranslator(prefix);
  const rows: [string, string][] = [
    [t("version"), info.version],
    [t("build"), info.profile === "debug" ? t("profile_debug") : t("profile_release")],
    [t("platform"), `${platformName(info.os)} · ${architectureName(info.arch)}`],
    [t("runtime"), `${runtimeName} ${info.frameworkVersion}`],
  ];
  return (
    <dl data-zuno="app-info" className="grid grid-cols-[max-content_1fr] gap-x-6 gap-y-2 py-3 text-sm select-text">
      {rows.map(([label, value]) => (
        <div key={label} className="contents">
          <dt data-zuno-part="label" className="text-muted-foreground">
            {label}
          </dt>
          <dd data-zuno-part="value" className="font-medium">
            {value}
          </dd>
        </div>
      ))}
    </dl>
  );
}

export function AppSection() {
  const t = useTranslator(prefix);
  const info = useQuery({ ...appInfoQueryOptions(), meta: { suppressErrorToast: true } });
  return (
    <SettingsSection id="about_app">
      {info.data !== undefined ? (
        <AppInfoList info={info.data} />
      ) : info.isError ? (
        <ErrorState title={t("load_failed")} onRetry={() => void info.refetch()} />
      ) : (
        <p role="status" className="py-3 text-sm text-muted-foreground">
          {t("loading")}
        </p>
      )}
    </SettingsSection>
  );
}
