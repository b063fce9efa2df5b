// One theme of the list: a button pressed while the theme is active, with a miniature window in
// the theme's own colours (each a checked hex colour), its name and a check mark when active.
import { Check } from "lucide-react";
import type { CSSProperties } from "react";

import type { Theme } from "../ipc/generated/wire-types";
import { cn } from "../ui/cn";
import { isHexColor } from "./color";

const dotYellow = "#febc2e";
const dotGreen = "#28c840";

/** The theme's colour for a token, or nothing when it is not a valid hex colour. */
function colorOf(theme: Theme, token: string): string | undefined {
  const value = (theme.colors as Record<string, unknown> | undefined)?.[token];
  return isHexColor(value) ? value : undefined;
}

const fill = (color: string | undefined): CSSProperties | undefined => (color ? { backgroundColor: color } : undefined);

export function ThemeMiniature({ theme }: { theme: Theme }) {
  const background = colorOf(theme, "background");
  const border = colorOf(theme, "border");
  return (
    <span
      aria-hidden="true"
      className="flex aspect-[16/10] w-full flex-col overflow-hidden rounded-md border"
      style={{ backgroundColor: background, borderColor: border }}
    >
      <span className="flex h-4 shrink-0 items-center gap-1 px-1.5" style={fill(colorOf(theme, "card"))}>
        <span className="size-1.5 rounded-full" style={fill(colorOf(theme, "destructive"))} />
        <span className="size-1.5 rounded-full" style={fill(dotYellow)} />
        <span className="size-1.5 rounded-full" style={fill(dotGreen)} />
      </span>
      <span className="flex flex-1 items-center gap-2 px-2">
        <span className="size-5 shrink-0 rounded-full" style={fill(colorOf(theme, "primary"))} />
        <span className="flex flex-1 flex-col gap-1">
          <span className="h-1 w-3/4 rounded-full" style={fill(colorOf(theme, "foreground"))} />
          <span className="h-1 w-1/2 rounded-full" style={fill(colorOf(theme, "muted-foreground"))} />
        </span>
      </span>
    </span>
  );
}

export interface ThemeCardProps {
  theme: Theme;
  active: boolean;
  onActivate: (theme: Theme) => void;
}

export function ThemeCard({ theme, active, onActivate }: ThemeCardProps) {
  return (
    <button
      type="button"
      data-zuno="theme-card"
      data-theme-id={theme.id}
      aria-pressed={active}
      onClick={() => onActivate(theme)}
      className={cn(
        "flex w-full flex-col gap-2 rounded-lg border-2 p-2 text-left transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
        active ? "border-primary" : "border-transparent hover:border-border",
      )}
    >
      <ThemeMiniature theme={theme} />
      <span className="flex items-center gap-1.5 text-sm">
        <span className="min-w-0 flex-1 truncate">
          {theme.name}
        </span>
        {active && <Check size={14} aria-hidden="true" className="shrink-0 text-primary" />}
      </span>
    </button>
  );
}
