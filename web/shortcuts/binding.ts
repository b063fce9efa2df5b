// Binding texts: up to three modifiers and one key joined by "+", canonically Ctrl, Alt, Shift,
// then the key. A single character is upper-cased; Shift is dropped for a character that is
// neither a letter nor a digit ("Shift+?" is "?"); Meta never takes part.

export interface Binding {
  ctrl: boolean;
  alt: boolean;
  shift: boolean;
  key: string;
}

export interface KeyLike {
  key: string;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
}

const modifierWord = /^(ctrl|control|mod|alt|shift)\+(?=.)/i;
export const loneModifierKeys: ReadonlySet<string> = new Set(["Control", "Alt", "Shift", "Meta", "AltGraph"]);

const isLetterOrDigit = (char: string) => /^[\p{L}\p{Nd}]$/u.test(char);

function singleChar(key: string): boolean {
  return Array.from(key).length === 1;
}

/** A key as bindings write it: Space for a blank, a single character upper-cased. */
export function normaliseKey(key: string): string {
  if (key === " " || key.toLowerCase() === "space") return "Space";
  if (singleChar(key)) {
    const upper = key.toUpperCase();
    return singleChar(upper) ? upper : key;
  }
  return key;
}

function finish(ctrl: boolean, alt: boolean, shift: boolean, rawKey: string): Binding {
  const key = normaliseKey(rawKey);
  const dropShift = singleChar(key) && !isLetterOrDigit(key);
  return { ctrl, alt, shift: shift && !dropShift, key };
}

export function parseBinding(text: string): Binding | undefined {
  let rest = text;
  let ctrl = false;
  let alt = false;
  let shift = false;
  for (let match = modifierWord.exec(rest); match; match = modifierWord.exec(rest)) {
    const word = (match[1] ?? "").toLowerCase();
    if (word === "alt") alt = true;
    else if (word === "shift") shift = true;
    else ctrl = true;
    rest = rest.slice(match[0].length);
  }
  if (rest === "" || (!singleChar(rest) && rest.includes("+"))) return undefined;
  return finish(ctrl, alt, shift, rest);
}

export function formatBinding({ ctrl, alt, shift, key }: Binding): string {
  return [ctrl && "Ctrl", alt && "Alt", shift && "Shift", key].filter(Boolean).join("+");
}

export function canonicalBinding(text: string): string | undefined {
  const parsed = parseBinding(text);
  return parsed ? formatBinding(parsed) : undefined;
}

/** The binding a key press gives: nothing with Meta held, for a lone modifier or a dead key. */
export function bindingFromEvent(event: KeyLike): string | undefined {
  if (event.metaKey || loneModifierKeys.has(event.key) || event.key === "Dead" || event.key === "") return undefined;
  return formatBinding(finish(event.ctrlKey, event.altKey, event.shiftKey, event.key));
}

const keyCapNames: Record<string, string> = {
  ArrowRight: "→",
  ArrowLeft: "←",
  ArrowUp: "↑",
  ArrowDown: "↓",
  Escape: "Esc",
};

/** The key caps a binding is shown with; a text that does not parse is one cap as written. */
export function bindingKeyCaps(text: string): string[] {
  const parsed = parseBinding(text);
  if (!parsed) return [text];
  const caps = [parsed.ctrl && "Ctrl", parsed.alt && "Alt", parsed.shift && "Shift"].filter((cap): cap is string => typeof cap === "string");
  return [...caps, keyCapNames[parsed.key] ?? parsed.key];
}

export function bindingDisplay(text: string): string {
  return bindingKeyCaps(text).join("+");
}
