// Minimize, maximize (or restore) and close. Flat title-bar buttons on Windows, small round
// ones elsewhere; reversed when they sit on the left.
import { Copy, Minus, Square, X } from "lucide-react";

import { useTranslator } from "../../i18n/translate";
import { windowApi } from "../../ipc/window-api";
import { cn } from "../../ui/cn";
import { Tooltip } from "../../ui/tooltip";

export type WindowPlatform = "windows" | "other";

export const windowPlatform = (userAgent: string): WindowPlatform => (/windows/i.test(userAgent) ? "windows" : "other");

export interface WindowControlsProps {
  maximized: boolean;
  onToggleMaximize: () => void;
  left: boolean;
}

export function WindowControls({ maximized, onToggleMaximize, left }: WindowControlsProps) {
  const t = useTranslator("components.app_shell.window_controls");
  const platform = windowPlatform(navigator.userAgent);
  const flat = platform === "windows";
  const buttons = [
    { part: "minimize", label: t("minimize"), icon: <Minus size={flat ? 16 : 10} />, run: () => void windowApi.minimize() },
    {
      part: "maximize",
      label: maximized ? t("restore") : t("maximize"),
      icon: maximized ? <Copy size={flat ? 14 : 9} /> : <Square size={flat ? 14 : 9} />,
      run: onToggleMaximize,
    },
    { part: "close", label: t("close"), icon: <X size={flat ? 16 : 10} />, run: () => void windowApi.close() },
  ];
  if (left) buttons.reverse();
  return (
    <div data-zuno="window-controls" data-platform={platform} className={cn("flex shrink-0 items-center", flat ? "self-stretch" : "gap-2 px-2")}>
      {buttons.map((button) => (
        <Tooltip key={button.part} content={button.label} side="bottom">
          <button
          type="button"
          data-zuno-part={button.part}
          aria-label={button.label}
          onClick={button.run}
          className={cn(
            "inline-flex items-center justify-center text-muted-foreground transition-colors duration-(--duration-fast) focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
            flat ? "h-12 w-12 hover:bg-accent hover:text-foreground" : "size-3.5 rounded-full bg-muted hover:text-foreground",
            button.part === "close" && "hover:bg-destructive hover:text-destructive-foreground",
          )}
        >
          {button.icon}
          </button>
        </Tooltip>
      ))}
    </div>
  );
}
