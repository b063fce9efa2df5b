import { describe, expect, it } from "vitest";

import { captureAppKey, captureGlobalKey, resetAppKey } from "./shortcut-conflicts";

const action = (id: string, defaultBindings: string[], scope: "app" | "list" = "app") => ({ id, defaultBindings, scope });
const play = action("playback.toggle", ["Space"]);
const shuffle = action("playback.shuffle", ["Shift+A"]);
const search = action("navigation.search", ["Ctrl+F"]);
const listOnly = action("selection.all", ["Ctrl+Y"], "list");
const actions = [play, shuffle, search, listOnly];

const key = (key: string, mods: Partial<Record<"ctrlKey" | "altKey" | "shiftKey" | "metaKey", boolean>> = {}) => ({
  key,
  ctrlKey: false,
  altKey: false,
  shiftKey: false,
  metaKey: false,
  ...mods,
});

describe("an in-app key for an action", () => {
  it.each([
    ["Shift+A, another action's default", {}, key("A", { shiftKey: true }), { kind: "taken", by: shuffle }],
    ["Shift+A once that action moved away", { "playback.shuffle": ["Ctrl+H"] }, key("A", { shiftKey: true }), { kind: "saved", binding: "Shift+A" }],
    ["a key another action has through its override", { "playback.shuffle": ["Ctrl+G"] }, key("g", { ctrlKey: true }), { kind: "taken", by: shuffle }],
    ["its own default again", {}, key(" "), { kind: "saved", binding: "Space" }],
    ["a key only another scope uses", {}, key("y", { ctrlKey: true }), { kind: "saved", binding: "Ctrl+Y" }],
    ["a key with Meta held", {}, key("k", { metaKey: true }), { kind: "unusable" }],
  ] as const)("%s", (_name, map, event, expected) => {
    expect(captureAppKey(actions, play, map, event)).toMatchObject(expected);
  });

  it("keeps every other override when it saves", () => {
    const result = captureAppKey(actions, play, { "navigation.search": ["Ctrl+J"], "playback.shuffle": [] }, key("p", { ctrlKey: true, shiftKey: true }));
    expect(result).toEqual({
      kind: "saved",
      binding: "Ctrl+Shift+P",
      overrides: { "navigation.search": ["Ctrl+J"], "playback.shuffle": [], "playback.toggle": ["Ctrl+Shift+P"] },
    });
  });
});

describe("resetting an action to its default", () => {
  it.each([
    ["refused while the default is now another action's key", { "playback.toggle": ["Ctrl+P"], "navigation.search": ["Space"] }, { kind: "taken", by: search }],
    ["removes only its own entry", { "playback.toggle": ["Ctrl+P"], "navigation.search": ["Ctrl+J"] }, { kind: "saved", overrides: { "navigation.search": ["Ctrl+J"] } }],
    ["a default used in another scope is no clash", { "playback.toggle": ["Ctrl+P"] }, { kind: "saved", overrides: {} }],
  ] as const)("%s", (_name, map, expected) => {
    expect(resetAppKey(actions, play, map)).toEqual(expected);
  });
});

describe("a system-wide key", () => {
  const physical = (k: string, code: string, mods: Parameters<typeof key>[1] = {}) => ({ ...key(k, mods), code });
  it.each([
    ["A alone asks for a modifier", {}, physical("a", "KeyA"), { kind: "problem", reason: "needs_modifier" }],
    ["Shift+A asks for a modifier", {}, physical("A", "KeyA", { shiftKey: true }), { kind: "problem", reason: "needs_modifier" }],
    ["F5 alone is accepted", {}, physical("F5", "F5"), { kind: "saved", accelerator: "F5" }],
    ["a punctuation key cannot be one", {}, physical(",", "Comma", { ctrlKey: true }), { kind: "problem", reason: "unsupported_key" }],
    ["Ctrl+Alt+P taken by another action", { "playback.next": "Ctrl+Alt+P" }, physical("p", "KeyP", { ctrlKey: true, altKey: true }), { kind: "taken", by: "playback.next" }],
    ["its own key again", { "playback.toggle": "Ctrl+Alt+P" }, physical("p", "KeyP", { ctrlKey: true, altKey: true }), { kind: "saved", accelerator: "Ctrl+Alt+P" }],
  ] as const)("%s", (_name, map, event, expected) => {
    expect(captureGlobalKey(map, "playback.toggle", event)).toMatchObject(expected);
  });
});
