// The frame of one settings section: a labelled `section` with the registry id, its title and
// description from the section's catalogue prefix, then its content. A deep link focuses it from
// code and marks it with `data-highlight` for a moment, which draws the ring.
import type { ReactNode } from "react";

import { useTranslator } from "../i18n/translate";
import { sectionElementId, settingsSections } from "./settings-registry";

export function SettingsSection({ id, children }: { id: string; children?: ReactNode }) {
  const t = useTranslator();
  const prefix = settingsSections.find((entry) => entry.id === id)?.prefix ?? "";
  const element = sectionElementId(id);
  return (
    <section
      id={element}
      data-zuno="setting-section"
      data-setting={id}
      aria-labelledby={`${element}-title`}
      tabIndex={-1}
      className="scroll-mt-6 rounded-lg ring-offset-8 ring-offset-background focus:outline-none data-[highlight=true]:ring-2 data-[highlight=true]:ring-primary/40"
    >
      <h2 id={`${element}-title`} className="font-display text-lg font-semibold">
        {t(`${prefix}.section_title`)}
      </h2>
      <p className="mt-1 text-sm text-muted-foreground">{t(`${prefix}.section_description`)}</p>
      <div className="mt-3 divide-y divide-border">{children}</div>
    </section>
  );
}
