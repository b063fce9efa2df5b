// One colour of the theme editor: a swatch that opens the system colour picker and a hex text
// field. The field keeps its own text while it has focus and writes only valid colours; it takes
// the stored value back when it loses focus. A badge names the worst contrast issue of the field.
import { TriangleAlert } from "lucide-react";
import { memo, useId, useMemo, useState } from "react";

import { useTranslator } from "../i18n/translate";
import { cn } from "../ui/cn";
import { isHexColor } from "./color";
import { ratioText, requiredText, worstIssue, type FieldIssue } from "./contrast-issues";
import { pickedColor, pickerStart, typedColor } from "./hex-entry";

/** A field's issue with the other token's label resolved. */
export interface LabelledIssue extends FieldIssue {
  againstLabel: string;
}

export interface ColorFieldProps {
  token: string;
  label: string;
  description?: string;
  value: string;
  issues: readonly LabelledIssue[];
  onChange: (token: string, value: string) => void;
}

const maxLength = 9;

/** The same issues, in the same order: a field whose issues a colour change left alone. */
export const sameIssues = (a: readonly LabelledIssue[], b: readonly LabelledIssue[]) =>
  a === b ||
  (a.length === b.length &&
    a.every((issue, i) => {
      const other = b[i]!;
      return issue.against === other.against && issue.ratio === other.ratio && issue.required === other.required && issue.againstLabel === other.againstLabel;
    }));

/** Drawn again only when its own colour, texts or issues change, not for a change of another field. */
const sameField = (a: ColorFieldProps, b: ColorFieldProps) =>
  a.token === b.token && a.label === b.label && a.description === b.description && a.value === b.value && a.onChange === b.onChange && sameIssues(a.issues, b.issues);

export const ColorField = memo(function ColorField({ token, label, description, value, issues, onChange }: ColorFieldProps) {
  const t = useTranslator("components.color_field");
  const base = useId();
  // The field's own text while it has focus; null while it follows the stored value.
  const [draft, setDraft] = useState<string | null>(null);
  const text = draft ?? value;
  const invalid = !isHexColor(text);
  // Texts with values, looked up again only when their label or issues change, not per keystroke.
  const texts = useMemo(() => ({ picker: t("open_color_picker", { label }), pickerTitle: t("open_color_picker_title"), hex: t("hex_value", { label }) }), [t, label]);
  // The badge as one element, so a keystroke's render leaves it (and its icon) as it is.
  const badge = useMemo(() => {
    const worst = worstIssue(issues);
    if (!worst) return null;
    const title = issues.map((issue) => t("issue_detail", { against: issue.againstLabel, ratio: ratioText(issue.ratio), required: requiredText(issue.required) })).join("\n");
    const text = `${t("low_contrast", { against: worst.againstLabel, ratio: ratioText(worst.ratio) })}${issues.length > 1 ? ` ${t("more_issues", { count: issues.length - 1 })}` : ""}`;
    return (
      <p data-zuno-part="contrast-badge" title={title} className="inline-flex items-center gap-1 text-xs text-warning">
        <TriangleAlert size={12} aria-hidden="true" />
        <span>{text}</span>
      </p>
    );
  }, [t, issues]);
  const alertId = `${base}-invalid`;
  const descriptionId = description === undefined ? undefined : `${base}-description`;

  return (
    // Contained, so the changes a keystroke makes inside (its text, the alert, the badge) are laid
    // out and painted apart from the other fields; the margin keeps the focus ring drawn.
    <div data-zuno="color-field" data-token={token} className="flex flex-col gap-1.5 [contain:content] [overflow-clip-margin:0.5rem]">
      <label htmlFor={`${base}-hex`} className="text-sm font-medium">
        {label}
      </label>
      {description !== undefined && (
        <p id={descriptionId} className="text-xs text-muted-foreground">
          {description}
        </p>
      )}
      <div className="flex items-center gap-2">
        <span
          className="relative size-9 shrink-0 overflow-hidden rounded-md border border-border"
          style={isHexColor(value) ? { backgroundColor: value } : undefined}
        >
          <input
            type="color"
            aria-label={texts.picker}
            title={texts.pickerTitle}
            value={pickerStart(value)}
            onChange={(event) => onChange(token, pickedColor(event.target.value, value))}
            className="absolute inset-0 size-full cursor-pointer opacity-0"
          />
        </span>
        <input
          id={`${base}-hex`}
          type="text"
          spellCheck={false}
          autoComplete="off"
          maxLength={maxLength}
          aria-label={texts.hex}
          aria-invalid={invalid || undefined}
          aria-describedby={[descriptionId, invalid ? alertId : undefined].filter(Boolean).join(" ") || undefined}
          value={text}
          onFocus={() => setDraft(value)}
          onBlur={() => setDraft(null)}
          onChange={(event) => {
            const typed = typedColor(event.target.value);
            setDraft(typed.text);
            if (typed.value !== null && typed.value !== value) onChange(token, typed.value);
          }}
          className={cn(
            "h-9 w-32 rounded-md border border-input bg-background px-3 font-mono text-sm uppercase outline-none focus:ring-2 focus:ring-ring",
            invalid && "border-destructive",
          )}
        />
      </div>
      {invalid && (
        <p id={alertId} role="alert" className="text-xs text-destructive">
          {t("invalid_hex")}
        </p>
      )}
      {badge}
    </div>
  );
}, sameField);
