// The frame of one settings section: a labelled `section` with the registry id, its title and
// description from the section's catalogue prefix, then its content. A deep link focuses it from
// code and marks it with `data-highlight` for a moment, which draws the ring. A section may take
// another id for its element (a part that replaces a section while it is open), or go without
// its heading (it is then labelled by its title). A section of a long tab may let the browser skip
// its contents' style, layout and paint while it is away from the view: it keeps its last drawn
// size, and its contents' focus rings and shadows still show past its edges.
import { memo, useMemo, type ReactNode } from "react";

import { useTranslator } from "../i18n/translate";
import { cn } from "../ui/cn";
import { sectionElementId, settingsSections } from "./settings-registry";

export interface SettingsSectionProps {
  /** The registry id, which gives the catalogue prefix. */
  id: string;
  /** The id of the element (`setting-` and this), when it is not the registry id. */
  elementId?: string;
  heading?: boolean;
  /** Drawn only while near the view (for the sections of a long tab). */
  skipOffscreen?: boolean;
  children?: ReactNode;
}

// The size a section is given until it has been drawn once, then the size it was last drawn at.
const offscreenClasses = "[content-visibility:auto] [contain-intrinsic-size:auto_30rem] [overflow-clip-margin:1rem]";

export function SettingsSection({ id, elementId, heading = true, skipOffscreen = false, children }: SettingsSectionProps) {
  const own = elementId ?? id;
  const element = sectionElementId(own);
  const title = useSectionTitle(id);
  return (
    <section
      id={element}
      data-zuno="setting-section"
      data-setting={own}
      aria-labelledby={heading ? `${element}-title` : undefined}
      aria-label={heading ? undefined : title}
      tabIndex={-1}
      className={cn(
        "scroll-mt-6 rounded-lg ring-offset-8 ring-offset-background focus:outline-none data-[highlight=true]:ring-2 data-[highlight=true]:ring-primary/40",
        skipOffscreen && offscreenClasses,
      )}
    >
      {heading && <SectionHeading id={id} element={element} />}
      <div className={heading ? "mt-3 divide-y divide-border" : undefined}>{children}</div>
    </section>
  );
}

const prefixOf = (id: string) => settingsSections.find((entry) => entry.id === id)?.prefix ?? "";

function useSectionTitle(id: string): string {
  const t = useTranslator();
  return useMemo(() => t(`${prefixOf(id)}.section_title`), [t, id]);
}

// The title and description, drawn again only for another section or language: a section whose
// content changes many times a second (a dragged equaliser band) does not look them up each time.
const SectionHeading = memo(function SectionHeading({ id, element }: { id: string; element: string }) {
  const t = useTranslator();
  const title = useSectionTitle(id);
  return (
    <>
      <h2 id={`${element}-title`} className="font-display text-lg font-semibold">
        {title}
      </h2>
      <p className="mt-1 text-sm text-muted-foreground">{t(`${prefixOf(id)}.section_description`)}</p>
    </>
  );
});
