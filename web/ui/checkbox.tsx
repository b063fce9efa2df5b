// A native checkbox drawn as a 1 rem box: a check mark when checked, a dash when indeterminate.
// The indeterminate state is a property of the element (no attribute holds it), so it is set
// after every render and put back after a click, which clears it; `data-state` mirrors it.
import { Check, Minus } from "lucide-react";
import { useLayoutEffect, useRef, type ChangeEvent, type InputHTMLAttributes, type Ref } from "react";

import { cn } from "./cn";
import { useControllableState } from "./controllable-state";
import { composeRefs } from "./slot";

export interface CheckboxProps extends Omit<InputHTMLAttributes<HTMLInputElement>, "type" | "checked" | "defaultChecked"> {
  checked?: boolean;
  defaultChecked?: boolean;
  /** Shown as neither checked nor unchecked (some of several items); a click still toggles `checked`. */
  indeterminate?: boolean;
  onCheckedChange?: (checked: boolean) => void;
  ref?: Ref<HTMLInputElement>;
  "data-zuno"?: string;
}

export type CheckboxState = "checked" | "unchecked" | "indeterminate";

export function checkboxState(checked: boolean, indeterminate: boolean): CheckboxState {
  if (indeterminate) return "indeterminate";
  return checked ? "checked" : "unchecked";
}

export function Checkbox({ checked, defaultChecked = false, indeterminate = false, onCheckedChange, onChange, ref, className, ...props }: CheckboxProps) {
  const [on, setOn] = useControllableState({ value: checked, defaultValue: defaultChecked, onChange: onCheckedChange });
  const element = useRef<HTMLInputElement>(null);
  useLayoutEffect(() => {
    if (element.current) element.current.indeterminate = indeterminate;
  });
  const state = checkboxState(on, indeterminate);
  const change = (event: ChangeEvent<HTMLInputElement>) => {
    const box = event.currentTarget;
    onChange?.(event);
    setOn(box.checked);
    box.indeterminate = indeterminate;
  };
  return (
    <span className={cn("relative inline-flex size-4 shrink-0", className)}>
      <input
        ref={composeRefs(element, ref)}
        type="checkbox"
        data-zuno="checkbox"
        data-state={state}
        checked={on}
        onChange={change}
        className="size-4 cursor-pointer appearance-none rounded-sm border border-primary bg-background transition-colors duration-(--duration-fast) checked:bg-primary indeterminate:bg-primary focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:cursor-not-allowed disabled:opacity-50"
        {...props}
      />
      {state !== "unchecked" && (
        <span aria-hidden="true" className="pointer-events-none absolute inset-0 inline-flex items-center justify-center text-primary-foreground">
          {state === "checked" ? <Check size={12} strokeWidth={3} /> : <Minus size={12} strokeWidth={3} />}
        </span>
      )}
    </span>
  );
}
