// The words announcements and the drag chip use for what is dragged and where it goes.
import type { Translate } from "../i18n/translate";
import type { ActiveDrag } from "./drag-state";

/** The dragged thing: its label, else its kind's text (with the count for tracks). */
export function dragDescription(active: Pick<ActiveDrag, "kind" | "count" | "label">, t: Translate): string {
  if (active.label) return active.label;
  if (active.kind === "tracks") return t("kind_tracks", { count: active.count });
  return t(`kind_${active.kind}`);
}

/** The place: the target's label, else the generic words for a place. */
export const targetDescription = (label: string | undefined, t: Translate): string => label || t("a_target");
