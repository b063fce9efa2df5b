import { describe, expect, it } from "vitest";

import { bindingDisplay, bindingFromEvent, canonicalBinding, type KeyLike } from "./binding";

describe("canonical bindings", () => {
  const rows: [string, string | undefined, string][] = [
    ["ctrl+shift+m", "Ctrl+Shift+M", "modifier words in any case, the key upper-cased"],
    ["Control+,", "Ctrl+,", "control reads as Ctrl"],
    ["mod+k", "Ctrl+K", "mod reads as Ctrl"],
    ["shift+alt+ctrl+ArrowRight", "Ctrl+Alt+Shift+ArrowRight", "modifiers in canonical order, a named key unchanged"],
    ["Shift+?", "?", "Shift is dropped for a character that is no letter or digit"],
    ["?", "?", "the same binding written without Shift"],
    ["Shift+1", "Shift+1", "a digit keeps its Shift"],
    [" ", "Space", "a blank is Space"],
    ["space", "Space", "the word space in any case"],
    ["Ctrl+SPACE", "Ctrl+Space", "modifiers with Space"],
    ["m", "M", "a single letter is upper-cased"],
    ["Ctrl++", "Ctrl++", "the plus key itself"],
    ["Ctrl+", undefined, "a modifier needs a key after it"],
    ["", undefined, "an empty text"],
    ["Ctrl+Foo+Bar", undefined, "a key longer than one character may not hold +"],
    ["Meta+K", undefined, "Meta is no modifier word, so Meta+K is a key holding +"],
  ];
  it.each(rows)("%j gives %j: %s", (text, expected) => {
    expect(canonicalBinding(text)).toBe(expected);
  });
});

const press = (key: string, mods: Partial<KeyLike> = {}): KeyLike => ({ key, ctrlKey: false, altKey: false, shiftKey: false, metaKey: false, ...mods });

describe("bindings from key presses", () => {
  const rows: [KeyLike, string | undefined, string][] = [
    [press("?", { shiftKey: true }), "?", "Shift+/ on a US layout produces ? and drops Shift"],
    [press("k", { ctrlKey: true }), "Ctrl+K", "the key value is upper-cased"],
    [press("A", { shiftKey: true }), "Shift+A", "a letter keeps Shift"],
    [press(" "), "Space", "the space bar"],
    [press("k", { metaKey: true }), undefined, "Meta never takes part"],
    [press("Control", { ctrlKey: true }), undefined, "a lone modifier"],
    [press("AltGraph"), undefined, "AltGraph alone"],
    [press("Dead"), undefined, "a dead key"],
    [press("ArrowLeft", { altKey: true }), "Alt+ArrowLeft", "a named key"],
  ];
  it.each(rows)("%j gives %j: %s", (event, expected) => {
    expect(bindingFromEvent(event)).toBe(expected);
  });
});

describe("display", () => {
  it.each([
    ["Ctrl+ArrowRight", "Ctrl+→"],
    ["Escape", "Esc"],
    ["shift+alt+ArrowUp", "Alt+Shift+↑"],
    ["Ctrl+", "Ctrl+"],
  ])("%s shows as %s", (text, shown) => {
    expect(bindingDisplay(text)).toBe(shown);
  });
});
