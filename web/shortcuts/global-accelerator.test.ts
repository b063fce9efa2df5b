import { describe, expect, it } from "vitest";

import { globalAcceleratorFromEvent, globalKeyProblem, isValidGlobalAccelerator, type PhysicalKeyLike } from "./global-accelerator";

const press = (key: string, code: string, mods: Partial<PhysicalKeyLike> = {}): PhysicalKeyLike => ({
  key,
  code,
  ctrlKey: false,
  altKey: false,
  shiftKey: false,
  metaKey: false,
  ...mods,
});

describe("global accelerators from key presses", () => {
  const rows: [string, PhysicalKeyLike, string | undefined, string | undefined][] = [
    ["an F-key stands alone", press("F5", "F5"), undefined, "F5"],
    ["a letter alone needs a modifier", press("k", "KeyK"), "needs_modifier", undefined],
    ["Shift alone is no key", press("Shift", "ShiftLeft", { shiftKey: true }), "unsupported_key", undefined],
    ["a media key stands alone", press("MediaPlayPause", "MediaPlayPause"), undefined, "MediaPlayPause"],
    ["18 letters are over the 16 allowed", press("MediaTrackPrevious", "MediaTrackPrevious"), "unsupported_key", undefined],
    ["Ctrl+Shift with Home", press("Home", "Home", { ctrlKey: true, shiftKey: true }), undefined, "Ctrl+Shift+Home"],
    ["the physical letter wins over the produced character", press("ä", "KeyQ", { altKey: true }), undefined, "Alt+Q"],
    ["the digit of the physical key", press("!", "Digit1", { ctrlKey: true, shiftKey: true }), undefined, "Ctrl+Shift+1"],
    ["Meta is Super and counts as a modifier", press("p", "KeyP", { metaKey: true }), undefined, "Super+P"],
    ["Shift is not enough for a letter", press("K", "KeyK", { shiftKey: true }), "needs_modifier", undefined],
    ["a punctuation key is unsupported", press(",", "Comma", { ctrlKey: true }), "unsupported_key", undefined],
    ["a dead key", press("Dead", "BracketLeft", { ctrlKey: true }), "unsupported_key", undefined],
  ];
  it.each(rows)("%s", (_why, event, problem, accelerator) => {
    expect(globalKeyProblem(event)).toBe(problem);
    expect(globalAcceleratorFromEvent(event)).toBe(accelerator);
  });
});

describe("valid global accelerators", () => {
  const rows: [string, string, boolean][] = [
    ["a modifier and a letter", "Ctrl+K", true],
    ["41 characters", `Ctrl+Alt+Shift+Super+${"A".repeat(20)}`, false],
    ["the longest well-formed one, 37 characters", `Ctrl+Alt+Shift+Super+${"A".repeat(16)}`, true],
    ["a modifier twice", "Ctrl+Ctrl+K", false],
    ["Shift alone with a letter", "Shift+K", false],
    ["Shift with an F-key", "Shift+F24", true],
    ["F25 is no F-key", "F25", false],
    ["an unknown modifier", "Hyper+K", false],
    ["an empty text", "", false],
  ];
  it.each(rows)("%s: %s", (_why, text, valid) => {
    expect(isValidGlobalAccelerator(text)).toBe(valid);
  });
});
