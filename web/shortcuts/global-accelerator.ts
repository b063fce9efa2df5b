// System-wide shortcuts: Ctrl, Alt, Shift, Super in this order, then one key of 1 to 16 letters
// or digits; at most 40 characters; no modifier twice; a modifier other than Shift unless the
// key is F1 to F24 or a media key.
import { loneModifierKeys, normaliseKey } from "./binding";

export type GlobalKeyProblem = "unsupported_key" | "needs_modifier";

export interface PhysicalKeyLike {
  key: string;
  code: string;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
}

const keyName = /^[A-Za-z0-9]{1,16}$/;
const functionKey = /^F([1-9]|1[0-9]|2[0-4])$/;
const globalModifiers: ReadonlySet<string> = new Set(["Ctrl", "Alt", "Shift", "Super"]);

const standsAlone = (key: string) => functionKey.test(key) || key.startsWith("Media");

/** The key part of an accelerator: the letter or digit of the physical key, else the key value. */
function acceleratorKey(event: PhysicalKeyLike): string {
  const letter = /^Key([A-Z])$/.exec(event.code);
  if (letter) return letter[1] as string;
  const digit = /^Digit([0-9])$/.exec(event.code);
  if (digit) return digit[1] as string;
  return normaliseKey(event.key);
}

export function globalKeyProblem(event: PhysicalKeyLike): GlobalKeyProblem | undefined {
  if (loneModifierKeys.has(event.key) || event.key === "Dead") return "unsupported_key";
  const key = acceleratorKey(event);
  if (!keyName.test(key)) return "unsupported_key";
  if (!event.ctrlKey && !event.altKey && !event.metaKey && !standsAlone(key)) return "needs_modifier";
  return undefined;
}

export function isValidGlobalAccelerator(text: string): boolean {
  if (text.length < 1 || text.length > 40) return false;
  const parts = text.split("+");
  const key = parts.pop() ?? "";
  if (!keyName.test(key)) return false;
  if (new Set(parts).size !== parts.length || !parts.every((part) => globalModifiers.has(part))) return false;
  return parts.some((part) => part !== "Shift") || standsAlone(key);
}

export function globalAcceleratorFromEvent(event: PhysicalKeyLike): string | undefined {
  if (globalKeyProblem(event)) return undefined;
  const parts = [event.ctrlKey && "Ctrl", event.altKey && "Alt", event.shiftKey && "Shift", event.metaKey && "Super"].filter(
    (part): part is string => typeof part === "string",
  );
  const accelerator = [...parts, acceleratorKey(event)].join("+");
  return isValidGlobalAccelerator(accelerator) ? accelerator : undefined;
}
