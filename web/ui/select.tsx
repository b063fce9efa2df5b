// The select box: a combobox button that opens a list of options in the portal, below the
// button unless there is no room; choosing an option closes the list and reports the value only
// when it changed.
import { Check, ChevronDown } from "lucide-react";
import { useEffect, useId, useRef, useState, type KeyboardEvent, type RefObject } from "react";

import { useTranslator } from "../i18n/translate";
import { cn } from "./cn";
import { useDismissLayer } from "./dismiss-layer";
import { Portal } from "./portal";
import { useRovingFocus } from "./roving-focus";
import { useFloatingPosition } from "./use-floating-position";

export interface SelectOption {
  value: string;
  label: string;
  disabled?: boolean;
  lang?: string;
}

export interface SelectProps {
  value: string | undefined;
  onValueChange: (value: string) => void;
  options: readonly SelectOption[];
  placeholder?: string;
  disabled?: boolean;
  id?: string;
  "aria-label"?: string;
  "aria-labelledby"?: string;
  "aria-describedby"?: string;
  zuno?: string;
  className?: string;
}

export function Select({
  value,
  onValueChange,
  options,
  placeholder,
  disabled = false,
  id,
  "aria-label": ariaLabel,
  "aria-labelledby": ariaLabelledBy,
  "aria-describedby": ariaDescribedBy,
  zuno = "select",
  className,
}: SelectProps) {
  const t = useTranslator("common.ui");
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const listId = useId();
  const selected = options.find((option) => option.value === value);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
    event.preventDefault();
    setOpen(true);
  };

  return (
    <>
      <button
        ref={button}
        id={id}
        type="button"
        role="combobox"
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        aria-label={ariaLabel}
        aria-labelledby={ariaLabelledBy}
        aria-describedby={ariaDescribedBy}
        disabled={disabled}
        data-zuno={zuno}
        data-state={open ? "open" : "closed"}
        onClick={() => setOpen(!open)}
        onKeyDown={onKeyDown}
        className={cn(
          "inline-flex h-9 w-full items-center justify-between gap-2 rounded-md border border-input bg-background px-3 text-sm focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:opacity-50",
          className,
        )}
      >
        <span className={cn("truncate", !selected && "text-muted-foreground")} lang={selected?.lang}>
          {selected?.label ?? placeholder ?? t("select_placeholder")}
        </span>
        <ChevronDown size={16} aria-hidden="true" className="opacity-60" />
      </button>
      {open && (
        <SelectList
          id={listId}
          button={button}
          buttonId={id}
          options={options}
          value={value}
          close={() => setOpen(false)}
          choose={(next) => {
            setOpen(false);
            if (next !== value) onValueChange(next);
          }}
        />
      )}
    </>
  );
}

interface SelectListProps {
  id: string;
  button: RefObject<HTMLButtonElement | null>;
  buttonId: string | undefined;
  options: readonly SelectOption[];
  value: string | undefined;
  close: () => void;
  choose: (value: string) => void;
}

function SelectList({ id, button, buttonId, options, value, close, choose }: SelectListProps) {
  const t = useTranslator("common.ui");
  const list = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState<number | undefined>(undefined);
  useDismissLayer({ enabled: true, onDismiss: close, insideRefs: [list, button] });
  const used = useFloatingPosition({ open: true, floatingRef: list, anchorRef: button, side: "bottom", align: "start" });
  const rove = useRovingFocus(list, { itemSelector: '[role="option"]', typeahead: true });
  // The page's label for the button names the list too.
  const label = buttonId ? document.querySelector(`label[for="${CSS.escape(buttonId)}"]`) : null;

  useEffect(() => {
    const element = list.current;
    if (!element) return;
    setWidth(button.current?.offsetWidth);
    const options = Array.from(element.querySelectorAll<HTMLElement>('[role="option"]:not([aria-disabled="true"])'));
    const target = options.find((option) => option.getAttribute("aria-selected") === "true") ?? options[0] ?? element;
    target.focus();
    const back = button.current;
    return () => {
      if (back?.isConnected) back.focus();
    };
  }, [button]);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "Tab") {
      event.preventDefault();
      close();
      return;
    }
    rove(event);
  };

  return (
    <Portal>
      <div
        ref={list}
        id={id}
        role="listbox"
        tabIndex={-1}
        aria-labelledby={label?.id || undefined}
        aria-label={label && !label.id ? (label.textContent ?? undefined) : undefined}
        data-zuno="select-list"
        data-side={used}
        onKeyDown={onKeyDown}
        style={{ minWidth: width }}
        className="fixed left-0 top-0 z-(--z-popover) max-h-[18rem] overflow-auto rounded-md border border-border bg-popover p-1 text-popover-foreground shadow-md animate-ui-pop-in focus:outline-none"
      >
        {options.length === 0 ? (
          <div className="px-2 py-1.5 text-sm text-muted-foreground">{t("no_options")}</div>
        ) : (
          options.map((option) => {
            const isSelected = option.value === value;
            const pick = () => {
              if (!option.disabled) choose(option.value);
            };
            return (
              <div
                key={option.value}
                role="option"
                tabIndex={-1}
                lang={option.lang}
                aria-selected={isSelected}
                aria-disabled={option.disabled || undefined}
                data-zuno="select-option"
                onClick={pick}
                onKeyDown={(event) => {
                  if (event.key !== "Enter" && event.key !== " ") return;
                  event.preventDefault();
                  pick();
                }}
                className={cn(
                  "flex cursor-default select-none items-center gap-2 rounded-sm px-2 py-1.5 text-sm outline-none focus:bg-accent focus:text-accent-foreground",
                  option.disabled && "pointer-events-none opacity-50",
                )}
              >
                <span className="inline-flex size-4 items-center justify-center" aria-hidden="true">
                  {isSelected && <Check size={14} />}
                </span>
                {option.label}
              </div>
            );
          })
        )}
      </div>
    </Portal>
  );
}
