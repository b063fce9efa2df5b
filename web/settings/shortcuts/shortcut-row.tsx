// One row of the in-app shortcut editor: the action's label, its keys (or the listening text, or
// "No shortcut"), then Change or Cancel, Remove and Reset, and the row's problem as an alert.
import { useTranslator } from "../../i18n/translate";
import { ShortcutKeys } from "../../shortcuts/kbd";
import { Button } from "../../ui/button";
import { shortcutsPrefix } from "./general-save";

export interface ShortcutRowProps {
  actionId: string;
  label: string;
  bindings: readonly string[];
  listening: boolean;
  hasOverride: boolean;
  loaded: boolean;
  problem: string | undefined;
  onChange: () => void;
  onCancel: () => void;
  onRemove: () => void;
  onReset: () => void;
}

export function ShortcutRow({ actionId, label, bindings, listening, hasOverride, loaded, problem, onChange, onCancel, onRemove, onReset }: ShortcutRowProps) {
  const t = useTranslator(shortcutsPrefix);
  return (
    <li data-zuno-part="shortcut-row" data-action={actionId} data-listening={listening ? "true" : undefined} className="py-2">
      <div className="flex flex-wrap items-center gap-3">
        <span className="min-w-0 flex-1 text-sm">{label}</span>
        <span data-zuno-part="value" className="flex flex-wrap items-center gap-1 text-sm text-muted-foreground">
          {listening ? t("press_keys") : bindings.length > 0 ? bindings.map((binding) => <ShortcutKeys key={binding} binding={binding} />) : t("unbound")}
        </span>
        <div className="flex shrink-0 gap-1">
          <Button
            variant="outline"
            size="sm"
            disabled={!loaded}
            aria-label={t(listening ? "cancel_label" : "change_label", { action: label })}
            onClick={listening ? onCancel : onChange}
          >
            {t(listening ? "cancel" : "change")}
          </Button>
          {bindings.length > 0 && (
            <Button variant="ghost" size="sm" disabled={!loaded} aria-label={t("clear_label", { action: label })} onClick={onRemove}>
              {t("clear")}
            </Button>
          )}
          {hasOverride && (
            <Button variant="ghost" size="sm" disabled={!loaded} aria-label={t("reset_label", { action: label })} onClick={onReset}>
              {t("reset")}
            </Button>
          )}
        </div>
      </div>
      {problem !== undefined && (
        <p data-zuno-part="shortcut-problem" role="alert" className="pt-1 text-sm text-destructive">
          {problem}
        </p>
      )}
    </li>
  );
}
