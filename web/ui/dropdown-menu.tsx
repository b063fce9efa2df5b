// A menu opened from a trigger: click toggles it with the first item focused, ArrowDown and
// ArrowUp open it with the first or the last item focused, closing returns focus to the trigger.
import { cloneElement, createContext, useContext, useRef, useState, type KeyboardEvent, type ReactNode, type RefObject } from "react";

import { useControllableState } from "./controllable-state";
import type { Align, Side } from "./floating-position";
import { Menu } from "./menu";
import { mergeProps, onlyElement } from "./slot";

interface DropdownState {
  open: boolean;
  setOpen: (open: boolean) => void;
  focusLast: boolean;
  setFocusLast: (last: boolean) => void;
  trigger: RefObject<HTMLElement | null>;
}

const DropdownContext = createContext<DropdownState | null>(null);

function useDropdown(): DropdownState {
  const state = useContext(DropdownContext);
  if (!state) throw new Error("DropdownMenu parts must be inside <DropdownMenu>.");
  return state;
}

export interface DropdownMenuProps {
  open?: boolean;
  defaultOpen?: boolean;
  onOpenChange?: (open: boolean) => void;
  children: ReactNode;
}

export function DropdownMenu({ open, defaultOpen = false, onOpenChange, children }: DropdownMenuProps) {
  const [value, setOpen] = useControllableState({ value: open, defaultValue: defaultOpen, onChange: onOpenChange });
  const [focusLast, setFocusLast] = useState(false);
  const trigger = useRef<HTMLElement>(null);
  return <DropdownContext.Provider value={{ open: value, setOpen, focusLast, setFocusLast, trigger }}>{children}</DropdownContext.Provider>;
}

export function DropdownMenuTrigger({ children }: { children: ReactNode }) {
  const { open, setOpen, setFocusLast, trigger } = useDropdown();
  const child = onlyElement(children, "DropdownMenuTrigger");
  const own = {
    ref: trigger,
    "aria-haspopup": "menu",
    "aria-expanded": open,
    onClick: () => {
      setFocusLast(false);
      setOpen(!open);
    },
    onKeyDown: (event: KeyboardEvent) => {
      if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
      event.preventDefault();
      setFocusLast(event.key === "ArrowUp");
      setOpen(true);
    },
  };
  return cloneElement(child, mergeProps(own, child.props));
}

export interface DropdownMenuContentProps {
  side?: Side;
  align?: Align;
  offset?: number;
  label?: string;
  className?: string;
  children: ReactNode;
}

export function DropdownMenuContent({ side = "bottom", align = "start", offset, label, className, children }: DropdownMenuContentProps) {
  const { open, setOpen, focusLast, trigger } = useDropdown();
  return (
    <Menu
      open={open}
      onClose={() => setOpen(false)}
      anchorRef={trigger}
      insideRefs={[trigger]}
      returnFocusRef={trigger}
      initialFocus={focusLast ? "last" : "first"}
      side={side}
      align={align}
      offset={offset}
      zuno="dropdown-menu"
      label={label}
      className={className}
    >
      {children}
    </Menu>
  );
}
