// The Shortcuts tab: the in-app editor and the system-wide card, which share the one action
// listening for keys and a polite live region that announces the listening and the saved keys.
import { useMemo, useState } from "react";

import { useTranslator } from "../../i18n/translate";
import type { CaptureControl, CaptureTarget } from "./capture-target";
import { shortcutsPrefix } from "./general-save";
import { GlobalShortcutsSection } from "./global-shortcuts-section";
import { ShortcutsEditorSection } from "./shortcuts-editor-section";

export function ShortcutsTab() {
  const t = useTranslator(shortcutsPrefix);
  const [target, setTarget] = useState<CaptureTarget | null>(null);
  const [announcement, setAnnouncement] = useState("");
  const capture = useMemo<CaptureControl>(
    () => ({
      target,
      start: (next) => {
        setTarget(next);
        setAnnouncement(t("listening"));
      },
      end: () => {
        setTarget(null);
        setAnnouncement("");
      },
      saved: (text) => {
        setTarget(null);
        setAnnouncement(text);
      },
    }),
    [target, t],
  );
  return (
    <>
      <p role="status" aria-live="polite" className="sr-only">
        {announcement}
      </p>
      <ShortcutsEditorSection capture={capture} />
      <GlobalShortcutsSection capture={capture} />
    </>
  );
}
