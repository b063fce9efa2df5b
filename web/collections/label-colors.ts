// The nine label colours in their fixed order, the colour a new label takes, and how a colour is
// drawn: each through its `--label-<colour>` property, a colour outside the list as gray.
import type { LabelColor } from "../ipc/wire-collections";

export const labelColors: readonly LabelColor[] = ["gray", "red", "orange", "amber", "green", "teal", "blue", "violet", "pink"];

/** The colour of the next label, after `existing` labels: red first, the ninth gray, then round again. */
export function nextLabelColor(existing: number): LabelColor {
  return labelColors[(existing + 1) % labelColors.length]!;
}

/** The colour as drawn: itself when it is a label colour, gray otherwise. */
export function drawnLabelColor(color: string): LabelColor {
  return labelColors.find((known) => known === color) ?? "gray";
}

/** Background classes by colour, written out whole so the stylesheet build finds them. */
export const labelBackground: Readonly<Record<LabelColor, string>> = {
  gray: "bg-label-gray",
  red: "bg-label-red",
  orange: "bg-label-orange",
  amber: "bg-label-amber",
  green: "bg-label-green",
  teal: "bg-label-teal",
  blue: "bg-label-blue",
  violet: "bg-label-violet",
  pink: "bg-label-pink",
};
