// The banner across the top of the shell while safe mode is on: what it means and the way back.
// Leaving makes the core announce the change, after which the snapshot no longer says safe mode
// and the banner goes.
import { TriangleAlert } from "lucide-react";
import { useState } from "react";

import { useTranslator } from "../i18n/translate";
import { genericErrorKey, presentError } from "../ipc/present-error";
import { Button } from "../ui/button";
import { userCssApi, useUserCssSnapshot } from "./user-css-snapshot";

export function SafeModeBanner() {
  const t = useTranslator("components.safe_mode_banner");
  const safeMode = useUserCssSnapshot().data?.safeMode === true;
  const [leaving, setLeaving] = useState(false);
  if (!safeMode) return null;

  const leave = async () => {
    setLeaving(true);
    try {
      await userCssApi.exitSafeMode();
    } catch (error) {
      presentError(error, { key: genericErrorKey });
    } finally {
      setLeaving(false);
    }
  };

  return (
    <div data-zuno="safe-mode-banner" role="alert" className="flex items-center gap-3 border-b border-warning/40 bg-warning/15 px-4 py-2 text-sm text-foreground">
      <TriangleAlert size={16} aria-hidden="true" className="text-warning" />
      <p data-zuno-part="message" className="min-w-0 flex-1">
        {t("message")}
      </p>
      <Button data-zuno-part="exit" size="sm" variant="outline" disabled={leaving} isLoading={leaving} onClick={() => void leave()}>
        {t("exit")}
      </Button>
    </div>
  );
}
