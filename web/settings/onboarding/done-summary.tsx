// The wizard's last step: how many songs every folder holds so far (disabled ones too), and
// whether the scan is still reading.
import { useQuery } from "@tanstack/react-query";
import { useStore } from "zustand";

import { useTranslator } from "../../i18n/translate";
import { libraryScanStore } from "../../ipc/library-scan-store";
import { rootsOptions } from "../library/roots-query";
import { onboardingPrefix } from "./onboarding-steps";

export function DoneSummary() {
  const t = useTranslator(onboardingPrefix);
  const roots = useQuery(rootsOptions()).data ?? [];
  const scanning = useStore(libraryScanStore, (state) => state.isScanning);
  const total = roots.reduce((sum, root) => sum + root.trackCount, 0);
  const after = scanning ? t("done_scanning") : total === 0 ? t("done_nothing") : t("done_ready");
  return (
    <div data-zuno-part="done" className="flex flex-col gap-2">
      {!(scanning && total === 0) && <p className="font-display text-lg font-semibold">{t("done_found", { count: total })}</p>}
      <p className="text-sm text-muted-foreground">{after}</p>
    </div>
  );
}
