// What a key press does while an action listens for its new keys: Tab ends the listening and
// moves the focus on, Enter and Space on a button reach it (so Cancel works), and every other
// press is kept from any other handler; of those, repeats and lone modifiers are ignored, Escape
// ends the listening and the rest is handed to the section.
import { loneModifierKeys } from "../../shortcuts/binding";

export type CaptureStep = "move_on" | "pass" | "ignore" | "end" | "take";

export interface CaptureKey {
  key: string;
  repeat: boolean;
}

export function captureStep(event: CaptureKey, onButton: boolean): CaptureStep {
  if (event.key === "Tab") return "move_on";
  if (onButton && (event.key === "Enter" || event.key === " ")) return "pass";
  if (event.repeat || loneModifierKeys.has(event.key)) return "ignore";
  if (event.key === "Escape") return "end";
  return "take";
}
