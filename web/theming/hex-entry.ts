// What a colour field makes of typing and of the system colour picker, which works on #rrggbb
// only: typed text becomes "#" and the input (trimmed, leading "#" signs dropped), written in
// lower case once it is a valid colour; a picked colour keeps the stored colour's alpha.
import { isHexColor, parseHexColor, toHex6 } from "./color";

export interface TypedColor {
  /** The text the field shows. */
  text: string;
  /** The colour to store, or null while the text is not a valid colour. */
  value: string | null;
}

export function typedColor(input: string): TypedColor {
  const text = `#${input.trim().replace(/^#+/, "")}`;
  return { text, value: isHexColor(text) ? text.toLowerCase() : null };
}

/** The picker's starting colour: the stored colour without alpha, #000000 when it does not parse. */
export function pickerStart(stored: string): string {
  const rgba = parseHexColor(stored);
  return rgba ? toHex6(rgba) : "#000000";
}

/** The picked #rrggbb with the stored colour's alpha appended unless it is opaque. */
export function pickedColor(picked: string, stored: string): string {
  const base = picked.toLowerCase();
  const alpha = parseHexColor(stored)?.a ?? 255;
  return alpha === 255 ? base : `${base}${alpha.toString(16).padStart(2, "0")}`;
}
