// The chip that follows the pointer while something is dragged: an icon by kind and what is
// dragged, above everything, hidden from assistive technology (the announcements speak instead).
import { DragOverlay, type Modifier } from "@dnd-kit/core";
import { getEventCoordinates } from "@dnd-kit/utilities";
import { Folder, GripVertical, ListMusic, Music } from "lucide-react";
import { useSyncExternalStore, type CSSProperties } from "react";

import { useTranslator } from "../i18n/translate";
import { dragDescription } from "./drag-description";
import { dragState } from "./drag-state";

const chipGap = 12;

/** Places the chip just below and right of the pointer instead of over the lifted element. */
const besidePointer: Modifier = ({ activatorEvent, activeNodeRect, transform }) => {
  const pressed = activatorEvent ? getEventCoordinates(activatorEvent) : null;
  if (!pressed || !activeNodeRect) return transform;
  return { ...transform, x: transform.x + pressed.x - activeNodeRect.left + chipGap, y: transform.y + pressed.y - activeNodeRect.top + chipGap };
};
const modifiers = [besidePointer];
// The overlay box takes the chip's own size, not the lifted element's.
const overlayStyle: CSSProperties = { zIndex: "var(--z-tooltip)" as unknown as number, width: "auto", height: "auto", pointerEvents: "none" };

const icons = { tracks: Music, "playlist-folder": Folder, playlist: ListMusic, "queue-entry": GripVertical } as const;

export function DragChip() {
  const t = useTranslator("components.dnd");
  const active = useSyncExternalStore(dragState.subscribe, () => dragState.get().active);
  const Icon = active ? (icons[active.kind as keyof typeof icons] ?? Music) : Music;
  return (
    <DragOverlay dropAnimation={null} modifiers={modifiers} style={overlayStyle}>
      {active && (
        <div
          data-zuno="drag-overlay"
          data-kind={active.kind}
          aria-hidden
          className="inline-flex max-w-[16rem] items-center gap-2 rounded-md border border-border bg-popover px-3 py-1.5 text-sm text-popover-foreground shadow-lg"
        >
          <Icon className="size-4 shrink-0" aria-hidden />
          <span data-zuno-part="label" className="truncate">
            {dragDescription(active, t)}
          </span>
        </div>
      )}
    </DragOverlay>
  );
}
