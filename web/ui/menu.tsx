// The panel under every drop-down and context menu: placed beside an anchor or at a point,
// closed by Escape, Tab or a press outside, with arrow keys and type-ahead over its items.
import { Check } from "lucide-react";
import { createContext, useContext, useEffect, useLayoutEffect, useRef, type KeyboardEvent, type ReactNode, type RefObject } from "react";
import { flushSync } from "react-dom";

import { cn } from "./cn";
import { useDismissLayer } from "./dismiss-layer";
import type { Align, Side } from "./floating-position";
import { Portal } from "./portal";
import { useRovingFocus } from "./roving-focus";
import { useFloatingPosition } from "./use-floating-position";

interface MenuState {
  close: () => void;
}

const MenuContext = createContext<MenuState | null>(null);

function useMenu(): MenuState {
  const state = useContext(MenuContext);
  if (!state) throw new Error("Menu items must be inside a menu.");
  return state;
}

const itemSelector = '[role="menuitem"],[role="menuitemcheckbox"],[role="menuitemradio"]';
const enabledItemSelector = '[role="menuitem"]:not([disabled]),[role="menuitemcheckbox"]:not([disabled]),[role="menuitemradio"]:not([disabled])';

export interface MenuProps {
  open: boolean;
  onClose: () => void;
  insideRefs?: readonly RefObject<Element | null>[];
  anchorRef?: RefObject<Element | null>;
  point?: { x: number; y: number } | null;
  returnFocusRef?: RefObject<HTMLElement | null>;
  initialFocus?: "first" | "last";
  side?: Side;
  align?: Align;
  offset?: number;
  zuno?: string;
  label?: string;
  className?: string;
  children: ReactNode;
}

export function Menu(props: MenuProps) {
  if (!props.open) return null;
  return <OpenMenu {...props} />;
}

function OpenMenu({
  onClose,
  insideRefs = [],
  anchorRef,
  point,
  returnFocusRef,
  initialFocus = "first",
  side = "bottom",
  align = "start",
  offset = 4,
  zuno = "dropdown-menu",
  label,
  className,
  children,
}: MenuProps) {
  const panel = useRef<HTMLDivElement>(null);
  const latest = useRef({ returnFocusRef, initialFocus });
  useLayoutEffect(() => {
    latest.current = { returnFocusRef, initialFocus };
  });
  useDismissLayer({ enabled: true, onDismiss: onClose, insideRefs: [panel, ...insideRefs] });
  const used = useFloatingPosition({ open: true, floatingRef: panel, anchorRef, point, side, align, offset });
  const rove = useRovingFocus(panel, { itemSelector, orientation: "vertical", typeahead: true });

  useEffect(() => {
    const element = panel.current;
    if (!element) return;
    const previous = document.activeElement;
    const items = Array.from(element.querySelectorAll<HTMLElement>(enabledItemSelector));
    const first = latest.current.initialFocus === "last" ? items.at(-1) : items[0];
    (first ?? element).focus();
    return () => {
      const back = latest.current.returnFocusRef?.current ?? previous;
      if (back instanceof HTMLElement && back.isConnected) back.focus();
    };
  }, []);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "Tab") {
      event.preventDefault();
      onClose();
      return;
    }
    rove(event);
  };

  return (
    <Portal>
      <MenuContext.Provider value={{ close: onClose }}>
        <div
          ref={panel}
          role="menu"
          aria-orientation="vertical"
          aria-label={label}
          tabIndex={-1}
          data-zuno={zuno}
          data-side={used}
          onKeyDown={onKeyDown}
          onContextMenu={(event) => event.preventDefault()}
          className={cn(
            "fixed left-0 top-0 z-(--z-popover) flex min-w-[11rem] max-w-[20rem] max-h-[calc(100vh-1rem)] flex-col overflow-auto rounded-md border border-border bg-popover p-1 text-popover-foreground shadow-md animate-ui-pop-in focus:outline-none",
            className,
          )}
        >
          {children}
        </div>
      </MenuContext.Provider>
    </Portal>
  );
}

const itemClasses =
  "flex w-full cursor-default select-none items-center gap-2 rounded-sm px-2 py-1.5 text-left text-sm outline-none focus:bg-accent focus:text-accent-foreground disabled:pointer-events-none disabled:opacity-50";

export interface MenuItemProps {
  onSelect?: () => void;
  disabled?: boolean;
  icon?: ReactNode;
  shortcut?: ReactNode;
  destructive?: boolean;
  keepOpen?: boolean;
  children: ReactNode;
}

export function MenuItem({ onSelect, disabled = false, icon, shortcut, destructive = false, keepOpen = false, children }: MenuItemProps) {
  const { close } = useMenu();
  return (
    <button
      type="button"
      role="menuitem"
      tabIndex={-1}
      disabled={disabled}
      data-zuno="menu-item"
      className={cn(itemClasses, destructive && "text-destructive focus:text-destructive")}
      onClick={() => {
        if (disabled) return;
        // The menu is gone (and focus back on its opener) before the item runs.
        if (!keepOpen) flushSync(close);
        onSelect?.();
      }}
    >
      {icon && <span className="inline-flex size-4 items-center justify-center" aria-hidden="true">{icon}</span>}
      <span className="flex-1 truncate">{children}</span>
      {shortcut !== undefined && (
        <span data-zuno-part="shortcut" className="ml-auto pl-4 text-xs text-muted-foreground">
          {shortcut}
        </span>
      )}
    </button>
  );
}

export interface MenuCheckboxItemProps {
  checked: boolean;
  onCheckedChange: (checked: boolean) => void;
  disabled?: boolean;
  /** One choice of a group (a radio item): checking it is what choosing it means. */
  radio?: boolean;
  children: ReactNode;
}

export function MenuCheckboxItem({ checked, onCheckedChange, disabled = false, radio = false, children }: MenuCheckboxItemProps) {
  useMenu();
  return (
    <button
      type="button"
      role={radio ? "menuitemradio" : "menuitemcheckbox"}
      aria-checked={checked}
      tabIndex={-1}
      disabled={disabled}
      data-zuno="menu-item"
      className={itemClasses}
      onClick={() => onCheckedChange(!checked)}
    >
      <span className="inline-flex size-4 items-center justify-center" aria-hidden="true">
        {checked && <Check size={14} />}
      </span>
      <span className="flex-1 truncate">{children}</span>
    </button>
  );
}

export function MenuSeparator() {
  useMenu();
  return <div role="separator" data-zuno="menu-separator" className="-mx-1 my-1 h-px bg-border" />;
}

/** @public */
export function MenuLabel({ children }: { children: ReactNode }) {
  useMenu();
  return (
    <div data-zuno="menu-label" className="px-2 py-1.5 text-xs font-semibold text-muted-foreground">
      {children}
    </div>
  );
}
