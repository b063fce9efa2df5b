// Tabs: a tab list with roving focus (moving focus selects the tab) and one panel per value,
// trigger and panel ids derived from one id per `Tabs`.
import { cva } from "class-variance-authority";
import { Activity, createContext, useContext, useId, useRef, type ReactNode } from "react";

import { cn } from "./cn";
import { useControllableState } from "./controllable-state";
import { useRovingFocus } from "./roving-focus";

type Variant = "default" | "underline" | "solid" | "outline" | "ghost";
type Size = "sm" | "default" | "lg";
type Radius = "none" | "sm" | "md" | "lg" | "full";
type Orientation = "horizontal" | "vertical";

interface TabsState {
  value: string | undefined;
  select: (value: string) => void;
  baseId: string;
  variant: Variant;
  size: Size;
  radius: Radius;
  orientation: Orientation;
  drawHidden: boolean;
}

const TabsContext = createContext<TabsState | null>(null);

function useTabs(): TabsState {
  const state = useContext(TabsContext);
  if (!state) throw new Error("Tabs compound components must be used within a <Tabs /> provider.");
  return state;
}

const idPart = (value: string) => encodeURIComponent(value).replace(/%/g, "_");

export interface TabsProps {
  value?: string;
  defaultValue?: string;
  onValueChange?: (value: string) => void;
  variant?: Variant;
  size?: Size;
  radius?: Radius;
  orientation?: Orientation;
  /** Whether panels kept mounted are drawn ahead while hidden (default true); false holds them
   * back, for instance until the shown panel's first frame is on screen. */
  drawHidden?: boolean;
  className?: string;
  children: ReactNode;
}

export function Tabs({
  value,
  defaultValue,
  onValueChange,
  variant = "default",
  size = "default",
  radius = "md",
  orientation = "horizontal",
  drawHidden = true,
  className,
  children,
}: TabsProps) {
  const [current, select] = useControllableState<string | undefined>({
    value,
    defaultValue,
    onChange: (next) => {
      if (next !== undefined) onValueChange?.(next);
    },
  });
  const baseId = useId();
  const state: TabsState = {
    value: current,
    select,
    baseId,
    variant,
    size,
    radius: variant === "underline" ? "none" : radius,
    orientation,
    drawHidden,
  };
  return (
    <TabsContext.Provider value={state}>
      <div data-zuno="tabs" data-orientation={orientation} className={cn("flex", orientation === "vertical" ? "flex-row gap-4" : "flex-col gap-2", className)}>
        {children}
      </div>
    </TabsContext.Provider>
  );
}

const listVariants = cva("inline-flex items-center", {
  variants: {
    variant: {
      default: "gap-1 rounded-lg bg-muted p-1",
      underline: "gap-4 border-b border-border",
      solid: "gap-1 rounded-lg bg-secondary p-1",
      outline: "gap-1 rounded-lg border border-border p-1",
      ghost: "gap-1",
    },
    orientation: { horizontal: "flex-row", vertical: "flex-col items-stretch" },
  },
});

export function TabsList({ fullWidth = false, className, children, label }: { fullWidth?: boolean; className?: string; children: ReactNode; label?: string }) {
  const { variant, orientation } = useTabs();
  const list = useRef<HTMLDivElement>(null);
  const rove = useRovingFocus(list, {
    itemSelector: '[role="tab"]',
    orientation,
    onMove: (item) => item.click(),
  });
  return (
    <div
      ref={list}
      role="tablist"
      aria-label={label}
      aria-orientation={orientation}
      data-zuno="tabs-list"
      onKeyDown={rove}
      className={cn(listVariants({ variant, orientation }), fullWidth && "w-full [&>*]:flex-1", className)}
    >
      {children}
    </div>
  );
}

const triggerVariants = cva(
  "inline-flex items-center justify-center gap-2 whitespace-nowrap font-medium transition-colors duration-(--duration-fast) focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:pointer-events-none disabled:opacity-50",
  {
    variants: {
      variant: {
        default: "text-muted-foreground data-[state=active]:bg-background data-[state=active]:text-foreground data-[state=active]:shadow-sm",
        underline: "-mb-px border-b-2 border-transparent text-muted-foreground data-[state=active]:border-primary data-[state=active]:text-foreground",
        solid: "text-secondary-foreground data-[state=active]:bg-primary data-[state=active]:text-primary-foreground",
        outline: "border border-transparent text-muted-foreground data-[state=active]:border-border data-[state=active]:text-foreground",
        ghost: "text-muted-foreground hover:bg-accent data-[state=active]:bg-accent data-[state=active]:text-accent-foreground",
      },
      size: { sm: "h-7 px-2 text-xs", default: "h-8 px-3 text-sm", lg: "h-10 px-4 text-base" },
      radius: { none: "rounded-none", sm: "rounded-sm", md: "rounded-md", lg: "rounded-lg", full: "rounded-full" },
    },
  },
);

export interface TabsTriggerProps {
  value: string;
  disabled?: boolean;
  icon?: ReactNode;
  badge?: ReactNode;
  className?: string;
  children: ReactNode;
}

export function TabsTrigger({ value, disabled = false, icon, badge, className, children }: TabsTriggerProps) {
  const { value: current, select, baseId, variant, size, radius } = useTabs();
  const active = current === value;
  const reachable = active || current === undefined;
  return (
    <button
      type="button"
      role="tab"
      id={`${baseId}-tab-${idPart(value)}`}
      aria-controls={`${baseId}-panel-${idPart(value)}`}
      aria-selected={active}
      tabIndex={reachable ? 0 : -1}
      disabled={disabled}
      data-zuno="tabs-trigger"
      data-state={active ? "active" : "inactive"}
      onClick={() => {
        if (!disabled) select(value);
      }}
      className={cn(triggerVariants({ variant, size, radius }), className)}
    >
      {icon}
      {children}
      {badge}
    </button>
  );
}

export interface TabsContentProps {
  value: string;
  forceMount?: boolean;
  /**
   * Drawn ahead while hidden (after what is shown, at the lowest priority) and kept when left,
   * its effects stopped while hidden: a switch to it only shows it.
   */
  keepMounted?: boolean;
  /** Whether the panel itself is a tab stop (default true); a panel whose content has its own stops can leave it out. */
  focusable?: boolean;
  className?: string;
  children: ReactNode;
}

export function TabsContent({ value, forceMount = false, keepMounted = false, focusable = true, className, children }: TabsContentProps) {
  const { value: current, baseId, drawHidden } = useTabs();
  const active = current === value;
  if (!active && !forceMount && !keepMounted) return null;
  // A kept panel held back stays an empty boundary, so that drawing it later keeps the others.
  if (keepMounted && !active && !drawHidden) return <Activity mode="hidden">{null}</Activity>;
  const panel = (
    <div
      role="tabpanel"
      id={`${baseId}-panel-${idPart(value)}`}
      aria-labelledby={`${baseId}-tab-${idPart(value)}`}
      tabIndex={focusable ? 0 : undefined}
      hidden={!active}
      data-zuno="tabs-content"
      data-state={active ? "active" : "inactive"}
      className={cn("focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring", className)}
    >
      {children}
    </div>
  );
  return keepMounted ? <Activity mode={active ? "visible" : "hidden"}>{panel}</Activity> : panel;
}
