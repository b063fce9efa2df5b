// One titled section of the inspector: rows of label and selectable value, each value worth
// copying with a copy button that shows on hover or focus.
import { Copy } from "lucide-react";
import { useId, type ReactNode } from "react";

import { useTranslator } from "../i18n/translate";
import { currentLanguage } from "../i18n/translator";
import { cn } from "../ui/cn";
import { copyText } from "../ipc/copy-text";
import { IconButton } from "../ui/icon-button";
import type { InspectorRow, InspectorSection } from "./track-inspector-sections";

const prefix = "components.track_inspector";
export const copiedToastDuration = 1500;

function CopyButton({ label, value }: { label: string; value: string }) {
  const t = useTranslator(prefix);
  return (
    <IconButton
      data-zuno-part="copy"
      label={t("copy", { label: label.toLocaleLowerCase(currentLanguage()) })}
      size="sm"
      className="size-7 opacity-0 focus-visible:opacity-100 group-hover:opacity-100 group-focus-within:opacity-100"
      onClick={() => void copyText(value, t("copied"), t("copy_failed"), copiedToastDuration)}
    >
      <Copy className="size-3.5" aria-hidden />
    </IconButton>
  );
}

function Row({ row }: { row: InspectorRow }) {
  if (row.label === null) {
    return (
      <p data-zuno-part="row" className="select-text text-sm">
        {row.value}
      </p>
    );
  }
  return (
    <div data-zuno-part="row" data-row={row.id} className={cn("group flex gap-x-3 py-1", row.block ? "flex-col" : "items-center justify-between")}>
      <dt data-zuno-part="label" className="shrink-0 text-sm text-muted-foreground">
        {row.label}
      </dt>
      <dd className={cn("flex min-w-0 items-start gap-1", !row.block && "justify-end")}>
        <span
          data-zuno-part="value"
          className={cn(
            "min-w-0 select-text break-words text-sm",
            row.mono && "font-mono break-all",
            row.multiline && "max-h-32 flex-1 overflow-y-auto whitespace-pre-wrap",
            row.block ? "flex-1" : "text-end",
          )}
        >
          {row.value}
        </span>
        {row.copy && <CopyButton label={row.label} value={row.value} />}
      </dd>
    </div>
  );
}

export function TrackInspectorSection({ section, children }: { section: InspectorSection; children?: ReactNode }) {
  const headingId = useId();
  const labelled = section.rows.filter((row) => row.label !== null);
  const plain = section.rows.filter((row) => row.label === null);
  return (
    <section data-zuno-part="section" data-section={section.id} aria-labelledby={headingId} className="flex flex-col gap-1">
      <h3 id={headingId} data-zuno-part="heading" className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">
        {section.title}
      </h3>
      {labelled.length > 0 && (
        <dl className="flex flex-col divide-y divide-border/50">
          {labelled.map((row) => (
            <Row key={row.id} row={row} />
          ))}
        </dl>
      )}
      {plain.map((row) => (
        <Row key={row.id} row={row} />
      ))}
      {children}
    </section>
  );
}
