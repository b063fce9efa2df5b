// "More actions" on an album or artist page: a button that opens the action set's menu 4 px
// below itself (the menu's own offset from a point at the button's bottom-left corner).
import { MoreHorizontal } from "lucide-react";
import { useRef, useState } from "react";

import { ActionContextMenu, type ContextMenuItem } from "../shortcuts/action-context-menu";
import { Button } from "../ui/button";

export interface MoreActionsButtonProps {
  label: string;
  menuLabel: string;
  groups: readonly (readonly ContextMenuItem[])[];
  disabled?: boolean;
}

export function MoreActionsButton({ label, menuLabel, groups, disabled = false }: MoreActionsButtonProps) {
  const button = useRef<HTMLButtonElement>(null);
  const [point, setPoint] = useState<{ x: number; y: number } | null>(null);
  const open = () => {
    const box = button.current?.getBoundingClientRect();
    if (box) setPoint({ x: box.left, y: box.bottom });
  };
  return (
    <>
      <Button ref={button} variant="outline" size="icon" aria-label={label} aria-haspopup="menu" aria-expanded={point !== null} disabled={disabled} data-zuno-part="more" onClick={open}>
        <MoreHorizontal className="size-4" aria-hidden />
      </Button>
      <ActionContextMenu point={point} onClose={() => setPoint(null)} groups={groups} label={menuLabel} />
    </>
  );
}

/** What a whole album's or artist's menu leaves out of the action set. */
export const pageMenuOmits: readonly string[] = ["track.like", "track.unlike", "track.show_details"];
