// A search box: a search icon, a clear button while it has text, Escape empties it (before any
// overlay takes Escape), Enter submits. The caller's key handler runs first and can prevent both.
import { Search, X } from "lucide-react";
import { useRef, type KeyboardEvent, type Ref } from "react";

import { useTranslator } from "../i18n/translate";
import { Input, type InputProps } from "./input";

export interface SearchInputProps extends Omit<InputProps, "value" | "onChange" | "onSubmit" | "onKeyDown" | "type" | "start" | "end"> {
  value: string;
  onValueChange: (text: string) => void;
  onSubmit?: (text: string) => void;
  onKeyDown?: (event: KeyboardEvent<HTMLInputElement>) => void;
  ref?: Ref<HTMLInputElement>;
}

export function SearchInput({ value, onValueChange, onSubmit, onKeyDown, ref, ...props }: SearchInputProps) {
  const t = useTranslator("common.ui");
  const own = useRef<HTMLInputElement | null>(null);
  const setRef = (element: HTMLInputElement | null) => {
    own.current = element;
    if (typeof ref === "function") ref(element);
    else if (ref) ref.current = element;
  };
  const clear = () => {
    onValueChange("");
    own.current?.focus();
  };
  return (
    <Input
      {...props}
      ref={setRef}
      type="search"
      autoComplete="off"
      spellCheck={false}
      data-zuno="search-input"
      data-escape-clears=""
      value={value}
      onChange={(event) => onValueChange(event.target.value)}
      onKeyDown={(event) => {
        onKeyDown?.(event);
        if (event.defaultPrevented) return;
        if (event.key === "Escape" && value !== "") {
          event.preventDefault();
          event.stopPropagation();
          onValueChange("");
        } else if (event.key === "Enter") {
          onSubmit?.(value);
        }
      }}
      start={<Search className="size-4" aria-hidden />}
      end={
        value !== "" ? (
          <button type="button" aria-label={t("clear")} className="rounded-sm text-muted-foreground hover:text-foreground" onClick={clear}>
            <X className="size-4" aria-hidden />
          </button>
        ) : undefined
      }
    />
  );
}
